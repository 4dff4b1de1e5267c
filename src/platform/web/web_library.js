// The page's side of src/platform/web/web_js.h, for emscripten's --js-library:
// the canvas, the keys and gamepads, the sound, the title, fullscreen,
// downloads and the user folder on IndexedDB. Under node (no document) only
// web_has_page and web_now_millis are called and the user folder is the
// machine's own.
mergeInto(LibraryManager.library, {
  // Everything the page keeps between calls.
  $webState: {
    canvas: null,
    stage: null,      // what fullscreen shows: the canvas's box, or the canvas alone
    context: null,
    image: null,
    pixels: null,     // the image's pixels as 32-bit words
    colours: null,    // RGB565 -> RGBA word, 65536 of them
    frames: 0,        // frames of the screen loop begun so far
    presented: 0,     // pictures presented so far
    framed: false,    // the game tells the page where its frames begin
    hold: 0,          // the frame whose picture the canvas keeps (0: none)
    inputs: [],
    held: {},         // KeyboardEvent.code -> 1 for keys down now
    pads: {},
    gesture: false,   // the player has pressed a key or clicked: sound may start
    audio: null,
    syncing: false,
    syncAgain: false,
  },

  // The colour table: each RGB565 field widened by repeating its top bits, as
  // the game's PNG shots widen it, so the canvas holds a shot's very pixels.
  $webColours: function () {
    var colours = new Uint32Array(65536);
    for (var p = 0; p < 65536; ++p) {
      var r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
      var red = (r << 3) | (r >> 2), green = (g << 2) | (g >> 4), blue = (b << 3) | (b >> 2);
      colours[p] = (0xFF000000 | (blue << 16) | (green << 8) | red) >>> 0;  // RGBA bytes, little-endian
    }
    return colours;
  },

  // The largest whole factor the picture fits its box by, at least 1, set as
  // the canvas's CSS size; the box centres it.
  $webFit__deps: ['$webState'],
  $webFit: function () {
    var canvas = webState.canvas;
    if (!canvas) return;
    var box = canvas.parentElement;
    var width = box && box.clientWidth ? box.clientWidth : window.innerWidth;
    var height = box && box.clientHeight ? box.clientHeight : window.innerHeight;
    var scale = Math.max(1, Math.floor(Math.min(width / canvas.width, height / canvas.height)));
    canvas.style.width = canvas.width * scale + 'px';
    canvas.style.height = canvas.height * scale + 'px';
  },

  // The keys go to the game as KeyboardEvent.code; the browser keeps only its
  // shortcuts with Ctrl or Meta and F5 (reload). A key let go while the page
  // had no focus is released when the focus goes.
  $webListen__deps: ['$webState', '$webFit', '$webStartSound'],
  $webListen: function () {
    var queueKey = function (event, down) {
      if (event.ctrlKey || event.metaKey || event.code === 'F5' || !event.code) return;
      event.preventDefault();
      if (!down && !webState.held[event.code]) return;
      if (down) webState.held[event.code] = 1; else delete webState.held[event.code];
      webState.inputs.push({kind: 0, pad: 0, code: 0, value: down, name: event.code,
                            flags: (event.repeat ? 1 : 0) | (event.altKey ? 2 : 0)});
    };
    window.addEventListener('keydown', function (event) { webStartSound(); queueKey(event, 1); });
    window.addEventListener('keyup', function (event) { queueKey(event, 0); });
    window.addEventListener('pointerdown', webStartSound);
    window.addEventListener('blur', function () {
      for (var code in webState.held) webState.inputs.push({kind: 0, pad: 0, code: 0, value: 0, name: code, flags: 0});
      webState.held = {};
    });
    window.addEventListener('resize', webFit);
    document.addEventListener('fullscreenchange', webFit);
  },

  web_has_page__deps: ['$webState', '$webListen', '$webColours', '$webFit', '$webUserFolder'],
  web_has_page: function () {
    if (typeof document === 'undefined') return 0;
    var canvas = Module['canvas'] || document.getElementById('canvas');
    if (!canvas || !canvas.getContext) return 0;
    if (!webState.canvas) {
      webState.canvas = canvas;
      webState.stage = document.getElementById('stage') || canvas;
      webState.context = canvas.getContext('2d', {alpha: false});
      webState.colours = webColours();
      webState.hold = Math.max(0, Module['dravlensHold'] | 0);
      canvas.style.imageRendering = 'pixelated';
      webListen();
      // For the page's tests: where the sound stands, and whether a write-back is under way.
      Module['dravlensSound'] = function () {
        var audio = webState.audio;
        return !audio ? 'none' : audio.context ? audio.context.state : 'waiting';
      };
      Module['dravlensSyncIdle'] = function () { return !webState.syncing && !webState.syncAgain; };
    }
    return 1;
  },

  // Frame N of the screen loop begins (frame 0 the first): the picture
  // presented next is the one a headless run's shot of frame N writes.
  web_begin_frame__deps: ['$webState'],
  web_begin_frame: function () {
    Module['dravlensFrames'] = ++webState.frames;
    webState.framed = true;
  },

  // ?hold=N keeps the picture presented at the start of frame N (see
  // web_begin_frame) while the game runs on: the page's tests set it beside
  // the native game's shot of that frame.
  web_present__deps: ['$webState', '$webFit'],
  web_present: function (pixels, width, height) {
    var canvas = webState.canvas;
    if (!canvas) return;
    if (!webState.presented++) Module['dravlensFirstFrameMillis'] = performance.now();
    Module['dravlensPictures'] = webState.presented;
    if (!webState.framed) Module['dravlensFrames'] = webState.presented;  // a game that tells no frames
    if (webState.hold && webState.frames > webState.hold + 1) return;
    if (canvas.width !== width || canvas.height !== height || !webState.image) {
      canvas.width = width;
      canvas.height = height;
      webState.image = webState.context.createImageData(width, height);
      webState.pixels = new Uint32Array(webState.image.data.buffer);
      webFit();
    }
    var out = webState.pixels, colours = webState.colours, count = width * height;
    for (var i = 0, at = pixels >> 1; i < count; ++i, ++at) out[i] = colours[HEAPU16[at]];
    webState.context.putImageData(webState.image, 0, 0);
    if (webState.presented === 1 && Module['onFirstFrame']) Module['onFirstFrame']();
  },

  web_set_title: function (text) {
    if (typeof document === 'undefined') return;
    document.title = UTF8ToString(text);
    var shown = document.getElementById('title');
    if (shown) shown.textContent = document.title;
  },

  web_show_message: function (text) {
    var message = UTF8ToString(text);
    var shown = typeof document !== 'undefined' && document.getElementById('message');
    if (shown) { shown.textContent = message; shown.hidden = false; }
    else console.warn(message);
  },

  // Gamepads are read as each frame asks for its inputs; what changed since the
  // last look is queued, and a pad gone has what it held let go.
  $webPollPads__deps: ['$webState'],
  $webPollPads: function () {
    if (typeof navigator === 'undefined' || !navigator.getGamepads) return;
    var pads = navigator.getGamepads(), seen = {};
    for (var g = 0; g < pads.length; ++g) {
      var pad = pads[g];
      if (!pad || !pad.connected) continue;
      seen[g] = 1;
      var last = webState.pads[g] || (webState.pads[g] = {buttons: [], axes: []});
      for (var b = 0; b < pad.buttons.length; ++b) {
        var pressed = pad.buttons[b].pressed ? 1 : 0;
        if (pressed !== (last.buttons[b] || 0)) webState.inputs.push({kind: 1, pad: g, code: b, value: pressed, name: '', flags: 0});
        last.buttons[b] = pressed;
      }
      for (var a = 0; a < Math.min(2, pad.axes.length); ++a) {
        var position = Math.round(Math.max(-1, Math.min(1, pad.axes[a])) * 32767);
        if (position !== (last.axes[a] || 0)) webState.inputs.push({kind: 2, pad: g, code: a, value: position, name: '', flags: 0});
        last.axes[a] = position;
      }
    }
    for (var gone in webState.pads) {
      if (seen[gone]) continue;
      var left = webState.pads[gone];
      for (var i = 0; i < left.buttons.length; ++i) {
        if (left.buttons[i]) webState.inputs.push({kind: 1, pad: +gone, code: i, value: 0, name: '', flags: 0});
      }
      for (var j = 0; j < left.axes.length; ++j) {
        if (left.axes[j]) webState.inputs.push({kind: 2, pad: +gone, code: j, value: 0, name: '', flags: 0});
      }
      delete webState.pads[gone];
    }
  },

  web_next_input__deps: ['$webState', '$webPollPads'],
  web_next_input: function (kind, gamepad, code, value, flags, name, capacity) {
    if (!webState.inputs.length) webPollPads();
    var input = webState.inputs.shift();
    if (!input) return 0;
    HEAP32[kind >> 2] = input.kind;
    HEAP32[gamepad >> 2] = input.pad;
    HEAP32[code >> 2] = input.code;
    HEAP32[value >> 2] = input.value;
    HEAP32[flags >> 2] = input.flags;
    stringToUTF8(input.name, name, capacity);
    return 1;
  },

  web_now_millis: function () { return performance.now(); },

  // The sound. Browsers let an AudioContext start only on the player's key or
  // click, so it is made then; until then the queue's buffers wait in
  // `pending` (the newest two seconds of them) and count as queued.
  $webStartSound__deps: ['$webState', '$webSchedule'],
  $webStartSound: function () {
    webState.gesture = true;
    var note = document.getElementById('sound-note');
    if (note) note.hidden = true;
    var audio = webState.audio;
    if (!audio) return;
    if (!audio.context) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      // At the game's own rate where the browser takes it; else the buffers are resampled.
      try { audio.context = new Context({sampleRate: audio.rate}); } catch (error) { audio.context = new Context(); }
      if (!audio.playing) audio.context.suspend();
      var pending = audio.pending;
      audio.pending = [];
      audio.pendingBytes = 0;
      pending.forEach(webSchedule);
    } else if (audio.playing && audio.context.state === 'suspended') {
      audio.context.resume();
    }
  },

  // Plays `chunk` ({channels: [Float32Array...], bytes}) right after what is already scheduled.
  $webSchedule__deps: ['$webState'],
  $webSchedule: function (chunk) {
    var audio = webState.audio, context = audio.context;
    var buffer = context.createBuffer(audio.channels, chunk.channels[0].length, audio.rate);
    for (var c = 0; c < audio.channels; ++c) buffer.getChannelData(c).set(chunk.channels[c]);
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    var start = Math.max(audio.end, context.currentTime);
    source.start(start);
    audio.end = start + buffer.duration;
    audio.sources.push(source);
    source.onended = function () {
      var at = audio.sources.indexOf(source);
      if (at >= 0) audio.sources.splice(at, 1);
    };
  },

  web_audio_open__deps: ['$webState', '$webStartSound'],
  web_audio_open: function (rate, channels, bits) {
    if (typeof window === 'undefined' || !(window.AudioContext || window.webkitAudioContext)) return 0;
    if (channels < 1 || (bits !== 8 && bits !== 16) || rate <= 0) return 0;
    webState.audio = {context: null, rate: rate, channels: channels, bits: bits, playing: false,
                      end: 0, sources: [], pending: [], pendingBytes: 0};
    if (webState.gesture) webStartSound();
    return 1;
  },

  web_audio_queue__deps: ['$webState', '$webSchedule'],
  web_audio_queue: function (samples, bytes) {
    var audio = webState.audio;
    if (!audio) return;
    var size = audio.bits / 8, frames = Math.floor(bytes / (size * audio.channels));
    if (frames === 0) return;
    var chunk = {channels: [], bytes: frames * size * audio.channels};
    for (var c = 0; c < audio.channels; ++c) {
      var out = new Float32Array(frames);
      if (size === 1) {
        for (var f = 0, at = samples + c; f < frames; ++f, at += audio.channels) out[f] = (HEAPU8[at] - 128) / 128;
      } else {
        for (var g = 0, at16 = (samples >> 1) + c; g < frames; ++g, at16 += audio.channels) out[g] = HEAP16[at16] / 32768;
      }
      chunk.channels.push(out);
    }
    if (audio.context) { webSchedule(chunk); return; }
    audio.pending.push(chunk);
    audio.pendingBytes += chunk.bytes;
    var limit = 2 * audio.rate * audio.channels * size;
    while (audio.pendingBytes > limit && audio.pending.length > 1) audio.pendingBytes -= audio.pending.shift().bytes;
  },

  web_audio_queued_bytes__deps: ['$webState'],
  web_audio_queued_bytes: function () {
    var audio = webState.audio;
    if (!audio) return 0;
    if (!audio.context) return audio.pendingBytes;
    var seconds = Math.max(0, audio.end - audio.context.currentTime);
    return Math.floor(seconds * audio.rate) * audio.channels * (audio.bits / 8);
  },

  web_audio_clear__deps: ['$webState'],
  web_audio_clear: function () {
    var audio = webState.audio;
    if (!audio) return;
    audio.sources.slice().forEach(function (source) { source.onended = null; source.stop(); });
    audio.sources = [];
    audio.end = 0;
    audio.pending = [];
    audio.pendingBytes = 0;
  },

  web_audio_play__deps: ['$webState'],
  web_audio_play: function (play) {
    var audio = webState.audio;
    if (!audio) return;
    audio.playing = !!play;
    if (!audio.context) return;
    if (play) audio.context.resume(); else audio.context.suspend();
  },

  web_audio_close__deps: ['$webState'],
  web_audio_close: function () {
    var audio = webState.audio;
    webState.audio = null;
    if (audio && audio.context) audio.context.close();
  },

  // The player's F11 reaches here a frame after the key, well within the
  // browser's allowance for a key's request; a refusal is only noted.
  web_toggle_fullscreen__deps: ['$webState'],
  web_toggle_fullscreen: function () {
    if (typeof document === 'undefined') return;
    var done = document.fullscreenElement ? document.exitFullscreen()
                                          : webState.stage && webState.stage.requestFullscreen && webState.stage.requestFullscreen();
    if (done && done.catch) done.catch(function (error) { console.warn('Dravlens: fullscreen: ' + error.message); });
  },

  web_download_png: function (png, size, name) {
    if (typeof document === 'undefined') return;
    var blob = new Blob([HEAPU8.slice(png, png + size)], {type: 'image/png'});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  },

  // The user folder lives on IndexedDB: before main runs it is mounted and
  // filled from there (the run waits for it), so a reload finds the settings,
  // the saved game and keys.conf the last visit left.
  $webUserFolder__deps: ['$FS'],
  $webUserFolder__postset: 'addOnPreRun(webUserFolder);',
  $webUserFolder: function () {
    if (typeof document === 'undefined' || typeof IDBFS === 'undefined') return;
    var home = '/home/web_user';
    FS.mkdirTree(home);
    FS.mount(IDBFS, {}, home);
    addRunDependency('dravlens-user-folder');
    FS.syncfs(true, function (error) {
      if (error) console.warn('Dravlens: the user folder could not be read back: ' + error);
      removeRunDependency('dravlens-user-folder');
    });
  },

  // One write-back at a time: asked for meanwhile, another follows it.
  web_sync_user_folder__deps: ['$webState'],
  web_sync_user_folder: function () {
    if (typeof IDBFS === 'undefined' || typeof document === 'undefined') return;
    if (webState.syncing) { webState.syncAgain = true; return; }
    webState.syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('Dravlens: the user folder was not kept: ' + error);
      webState.syncing = false;
      Module['dravlensSyncs'] = (Module['dravlensSyncs'] | 0) + 1;
      if (webState.syncAgain) { webState.syncAgain = false; _web_sync_user_folder(); }
    });
  },
});
