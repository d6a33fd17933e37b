// How far the game is, for the page and for the browser test: Module.stickfall holds the frame
// count, the game mode ("merge" covers the menu and the board, "shoot", "end"), the levels won,
// whether a save is waiting for a later frame to write it (`savePending`: coins earned in play
// reach the file up to half a second late), where the start button is (page pixels from the
// canvas's top-left corner, null while hidden) with whether a tap there reaches it now
// (`reachable`; `under` names the element a tap there reaches, empty for none), and when main
// began and the menu first showed (performance.now(): milliseconds since the page began). The game
// passes the rest only on a frame that changed it; `savePending` also when the page had the game
// write its save (save-sync.js), as a hidden page may get no frame to report it.
Module.stickfall = { frames: 0, mode: 'loading', level: 0, savePending: false, start: null };
Module.stickfallReport = function (frames, changed, mode, level, savePending, startShown, x, y,
                                   reachable, underText) {
  var state = Module.stickfall;
  state.frames = frames;
  if (!changed) return;
  state.mode = ['merge', 'shoot', 'end'][mode] || 'loading';
  state.level = level;
  state.savePending = savePending !== 0;
  state.start = startShown ? { x: x, y: y, reachable: reachable !== 0, under: UTF8ToString(underText) } : null;
  if (startShown && state.menuAt === undefined) {
    state.menuAt = performance.now();
    state.menuFrame = frames;
    if (Module.onMenuShown) Module.onMenuShown();
  }
};
