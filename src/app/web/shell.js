// The page's side of the game: arguments from the address (?seed=5&script=run.txt&frames=600),
// the data folder in the browser's IndexedDB read in before the game starts, and the sound
// started on the first touch or key, as browsers require.
(function () {
  'use strict';
  const query = new URLSearchParams(window.location.search);
  const args = [];
  for (const [key, value] of query) {
    if (key === 'script') args.push('--script', '/input/script.txt');
    else if (value === '') args.push('--' + key);
    else args.push('--' + key, value);
  }
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [function () {
      // Progress and settings live in IndexedDB; the game sees them as its data folder.
      FS.mkdir('/brevarion');
      FS.mount(IDBFS, {}, '/brevarion');
      addRunDependency('brevarion-storage');
      FS.syncfs(true, function (err) {
        if (err) console.warn('brevarion: the browser storage could not be read: ' + err);
        removeRunDependency('brevarion-storage');
      });
      const script = query.get('script');
      if (script !== null) {
        addRunDependency('brevarion-script');
        fetch(script).then((r) => r.text()).then((text) => {
          FS.mkdir('/input');
          FS.writeFile('/input/script.txt', text);
          removeRunDependency('brevarion-script');
        });
      }
    }],
    onGameReady: function () {
      message.style.display = 'none';
      window.brvReady = true;
    },
    onGameFailed: function (code) {
      message.textContent = 'The game could not start (' + code + ').';
      window.brvFailed = code;
    },
    setStatus: function (text) {
      if (text) message.textContent = text.replace(/\(\d+\/\d+\)/, '').trim() || 'Loading…';
    },
  };

  // The game's state, for the page and for tests.
  window.brvStatus = function () {
    return JSON.parse(Module.ccall('brv_status', 'string', [], []));
  };
  // Whether the browser lets the sound play yet.
  window.brvAudioState = function () {
    try {
      const ctx = AL.currentCtx && AL.currentCtx.audioCtx;
      return ctx ? ctx.state : 'none';
    } catch (e) {
      return 'none';
    }
  };
  // Browsers start audio only from a gesture; emscripten's OpenAL listens for one too, this
  // makes sure the first touch or key resumes it.
  const resume = function () {
    try {
      if (AL.currentCtx && AL.currentCtx.audioCtx.state !== 'running') AL.currentCtx.audioCtx.resume();
    } catch (e) { /* no sound yet */ }
  };
  for (const kind of ['touchend', 'mousedown', 'keydown']) window.addEventListener(kind, resume, true);
  // Leaving the page pauses the run and copies the data folder out; frames stop meanwhile.
  document.addEventListener('visibilitychange', function () {
    if (window.brvReady) Module._brv_page_visibility(document.hidden ? 1 : 0);
  });
  canvas.focus();
})();
