// How far the game is, for the page and for the browser test: Module.stickfall holds the frame
// count, the game mode ("merge" covers the menu and the board, "shoot", "end"), the levels won,
// where the start button is (page pixels from the canvas's top-left corner, null while hidden)
// with whether a tap there reaches it now (`reachable`; `under` names the element a tap there
// reaches, empty for none), and when main began and the menu first showed (performance.now():
// milliseconds since the page began). The game passes the rest only on a frame that changed it.
Module.stickfall = { frames: 0, mode: 'loading', level: 0, start: null };
Module.stickfallReport = function (frames, changed, mode, level, startShown, x, y, reachable, underText) {
  var state = Module.stickfall;
  state.frames = frames;
  if (!changed) return;
  state.mode = ['merge', 'shoot', 'end'][mode] || 'loading';
  state.level = level;
  state.start = startShown ? { x: x, y: y, reachable: reachable !== 0, under: UTF8ToString(underText) } : null;
  if (startShown && state.menuAt === undefined) {
    state.menuAt = performance.now();
    state.menuFrame = frames;
    if (Module.onMenuShown) Module.onMenuShown();
  }
};
