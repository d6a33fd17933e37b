// The save folder lives in the browser's storage: IndexedDB, through emscripten's IDBFS mounted on
// /data. It is read back before main runs (a run dependency holds the start), so the game loads
// the record a person left. The game writes its record as a temporary file renamed over the old
// one; each rename into the folder starts a sync, and IDBFS stores a sync's changes in one
// IndexedDB transaction, so the stored record is always a whole one, the old or the new.
// Module.stickfallSync tells a test (or the curious) how far the storage has caught up.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/data';
  var status = (Module.stickfallSync = { done: 0, pending: false, error: null });
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('stickfall-save-folder');
  FS.syncfs(true, function (error) {
    if (error) {
      status.error = String(error);
      console.error('stickfall: the saved progress could not be read from the browser: ' + error);
    }
    removeRunDependency('stickfall-save-folder');
  });

  var running = false;
  var again = false;
  function store() {
    if (running) {
      again = true;  // one more pass after this one, so the last write is never left out
      return;
    }
    running = true;
    status.pending = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) {
        status.error = String(error);
        console.error('stickfall: the progress could not be stored in the browser: ' + error);
      }
      if (again) {
        again = false;
        store();
        return;
      }
      status.pending = false;
      status.done++;
    });
  }
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (String(to).indexOf(folder + '/') === 0) store();
  };
});
