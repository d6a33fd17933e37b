// How far the game is, for the page and for the browser test: Module.stickfall holds the frame
// count, the game mode ("merge" covers the menu and the board, "shoot", "end"), the levels won,
// where the start button is (page pixels from the canvas's top-left corner, null while hidden)
// and when main began and the menu first showed (performance.now(): milliseconds since the page
// began).
Module.stickfall = { frames: 0, mode: 'loading', level: 0, start: null };
Module.stickfallReport = function (frames, changed, mode, level, startShown, x, y) {
  var state = Module.stickfall;
  state.frames = frames;
  if (!changed) return;
  state.mode = ['merge', 'shoot', 'end'][mode] || 'loading';
  state.level = level;
  state.start = startShown ? { x: x, y: y } : null;
  if (startShown && state.menuAt === undefined) {
    state.menuAt = performance.now();
    state.menuFrame = frames;
  }
};
