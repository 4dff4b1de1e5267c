// The single-instance lock where emscripten has none (its flock pretends to
// succeed): see web_take_instance_lock in web_js.h. Under node the lock is a file holding the
// holder's process id, taken over when that process is gone; in a page the
// Web Locks API holds it for as long as the page lives.
mergeInto(LibraryManager.library, {
  web_take_instance_lock__deps: ['$Asyncify'],
  web_take_instance_lock: function (path) {
    var file = UTF8ToString(path);
    if (typeof process !== 'undefined' && process.versions && process.versions.node) {
      var fs = require('fs');
      // Made whole beside it, then linked in: a lock file is never seen empty.
      var whole = file + '.' + process.pid;
      for (var attempt = 0; attempt < 2; ++attempt) {
        try {
          fs.writeFileSync(whole, String(process.pid), {mode: 384});
          fs.linkSync(whole, file);
          fs.unlinkSync(whole);
          return 1;
        } catch (error) {
          try { fs.unlinkSync(whole); } catch (ignored) {}
          if (error.code !== 'EEXIST') return -1;
        }
        var holder = parseInt(fs.readFileSync(file, 'utf8'), 10);
        if (holder === process.pid) return 1;
        try {
          if (holder > 0) { process.kill(holder, 0); return 0; }
        } catch (error) {
          if (error.code === 'EPERM') return 0;
        }
        // The copy that held it is gone: the file is stale.
        try { fs.unlinkSync(file); } catch (error) { return -1; }
      }
      return -1;
    }
    // A browser without Web Locks (a page not served securely) cannot keep
    // two tabs apart: the game plays on rather than not at all.
    if (typeof navigator === 'undefined' || !navigator.locks) return 1;
    return Asyncify.handleSleep(function (wakeUp) {
      navigator.locks.request(file, {ifAvailable: true}, function (lock) {
        if (!lock) { wakeUp(0); return undefined; }
        wakeUp(1);
        // Held until the page goes away.
        return new Promise(function () {});
      });
    });
  },

  web_release_instance_lock: function (path) {
    if (typeof process !== 'undefined' && process.versions && process.versions.node) {
      var fs = require('fs');
      var file = UTF8ToString(path);
      try {
        if (parseInt(fs.readFileSync(file, 'utf8'), 10) === process.pid) fs.unlinkSync(file);
      } catch (error) {}
    }
  },
});
