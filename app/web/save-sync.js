// The save folder lives in the browser's storage: IndexedDB, through emscripten's IDBFS mounted on
// /data. It is read back before main runs (a run dependency holds the start), so the game loads
// the record a person left. The game writes its record as a temporary file renamed over the old
// one; each rename into the folder starts a sync, and IDBFS stores a sync's changes in one
// IndexedDB transaction, so the stored record is always a whole one, the old or the new.
// Module.stickfallSync tells a test (or the curious) how far the storage has caught up (`renames`
// counts the writes into the folder, `done` the syncs finished).
//
// Coins earned in play reach the file up to half a second late, at the end of a later frame. A
// page that is hidden gets no frames, and may never run again: a phone discards a tab in the
// background, a person closes it. So when the page is hidden the game writes what is waiting at
// once, and the sync starts while the page can still run it. visibilitychange to hidden comes
// before a tab is put away, closed or discarded; pagehide is there as well because some browsers
// leave a page (a new address, a reload) without the visibility event. Both are harmless twice
// over: with nothing waiting the game writes nothing. No beforeunload: it keeps a page out of the
// browser's back-forward cache and can bring up a dialog.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/data';
  var status = (Module.stickfallSync = { renames: 0, done: 0, pending: false, error: null });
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
  var lastWritten = null;
  FS.rename = function (from, to) {
    rename(from, to);
    if (String(to).indexOf(folder + '/') !== 0) return;
    status.renames++;
    lastWritten = String(to);
    store();
  };

  // A sync takes several turns of the page (it lists what IndexedDB holds, then writes), and a tab
  // being closed may not get them: headless chromium lost the record about one close in a dozen.
  // So on leaving, while a sync is due, the last record written is also put in one IndexedDB
  // transaction made and committed in the event itself, as IDBFS stores it (the same entry and
  // time stamp: the sync, if it gets its turns, writes the same record again). That kept the
  // record on every one of 30 closes.
  function storeAtOnce() {
    var db = IDBFS.dbs[folder];
    if (!db || lastWritten === null) return;
    try {
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var path = lastWritten;
      IDBFS.loadLocalEntry(path, function (error, entry) {
        if (error) throw error;
        transaction.objectStore(IDBFS.DB_STORE_NAME).put(entry, path);
      });
      if (transaction.commit) transaction.commit();
    } catch (error) {
      console.error('stickfall: the progress could not be stored in the browser: ' + error);
    }
  }

  // Before the runtime is up there is no game to ask, and nothing of it waits.
  function writeWaitingSave() {
    if (!Module.calledRun) return;
    Module._stickfall_write_waiting_save();
    if (status.pending) storeAtOnce();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') writeWaitingSave();
  });
  window.addEventListener('pagehide', writeWaitingSave);
});
