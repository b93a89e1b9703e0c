// Runs inside the game's script before the game starts (linked with --pre-js): the persistent
// folder, its sync to IndexedDB, and the console as the game's stdout and stderr.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.tbx = Module.tbx || {};

// stdout is the game's reports (autoplay, analytics); stderr its log, "[info] ...", "[warning] ...",
// "[error] ...", and the runtime's own complaints, which are errors.
Module.print = Module.print || function (line) { console.log(line); };
Module.printErr = Module.printErr || function (line) {
  if (line.startsWith('[info] ')) console.log(line);
  else if (line.startsWith('[warning] ')) console.warn(line);
  else console.error(line);
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // /data is IndexedDB's copy: read in before main runs, so the store opens on what was saved.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tbx-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('[warning] saved data could not be read from IndexedDB: ' + error);
    removeRunDependency('tbx-data');
  });
});

// One sync at a time: a request during a sync runs one more when that one ends, so the last
// commit is always copied out. Module.tbx.synced counts finished syncs (the browser test waits
// on it before a reload).
(function () {
  let running = false, again = false;
  Module.tbx.synced = 0;
  Module.tbxSync = function () {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.warn('[warning] saved data could not be written to IndexedDB: ' + error);
      else Module.tbx.synced++;
      if (again) { again = false; Module.tbxSync(); }
    });
  };
  Module.tbxSyncIdle = function () { return !running && !again; };
})();

// A hidden page may be closed without another word: save and sync now.
function tbxPageHidden() {
  if (Module.calledRun && Module._tbx_page_hidden) Module._tbx_page_hidden();
}
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') tbxPageHidden();
});
window.addEventListener('pagehide', tbxPageHidden);
