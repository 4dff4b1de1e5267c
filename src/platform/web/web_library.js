// The page's side of src/platform/web/web_js.h: the canvas, the keys and
// gamepads, the sound, the title, fullscreen, downloads and the user folder's
// sync, for emscripten's --js-library. Under node only web_has_page and
// web_now_millis are called.
mergeInto(LibraryManager.library, {
  $webState: {
    inputs: [],
    canvas: null,
    image: null,
    audio: null,
    pads: {},
    syncing: false,
    syncAgain: false,
  },

  web_has_page__deps: ['$webState'],
  web_has_page: function () {
    if (typeof document === 'undefined') return 0;
    var canvas = Module['canvas'] || document.getElementById('canvas');
    if (!canvas) return 0;
    if (!webState.canvas) {
      webState.canvas = canvas;
      var queueKey = function (event, down) {
        webState.inputs.push({kind: 0, pad: 0, code: 0, value: down, name: event.code,
                              flags: (event.repeat ? 1 : 0) | (event.altKey ? 2 : 0)});
        if (webState.audio && webState.audio.context.state === 'suspended') webState.audio.context.resume();
        event.preventDefault();
      };
      window.addEventListener('keydown', function (event) { queueKey(event, 1); });
      window.addEventListener('keyup', function (event) { queueKey(event, 0); });
    }
    return 1;
  },

  web_present__deps: ['$webState'],
  web_present: function (pixels, width, height) {
    var canvas = webState.canvas;
    if (!canvas) return;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      webState.image = null;
    }
    var context = canvas.getContext('2d');
    if (!webState.image) webState.image = context.createImageData(width, height);
    var rgba = webState.image.data;
    var source = HEAPU16.subarray(pixels >> 1, (pixels >> 1) + width * height);
    for (var i = 0, j = 0; i < source.length; ++i, j += 4) {
      var p = source[i];
      rgba[j] = ((p >> 11) & 31) * 255 / 31;
      rgba[j + 1] = ((p >> 5) & 63) * 255 / 63;
      rgba[j + 2] = (p & 31) * 255 / 31;
      rgba[j + 3] = 255;
    }
    context.putImageData(webState.image, 0, 0);
    var scale = Math.max(1, Math.floor(Math.min(window.innerWidth / width, window.innerHeight / height)));
    canvas.style.width = width * scale + 'px';
    canvas.style.height = height * scale + 'px';
    canvas.style.imageRendering = 'pixelated';
  },

  web_set_title: function (text) { if (typeof document !== 'undefined') document.title = UTF8ToString(text); },

  web_show_message: function (text) { console.warn(UTF8ToString(text)); },

  web_next_input__deps: ['$webState'],
  web_next_input: function (kind, gamepad, code, value, flags, name, capacity) {
    if (typeof navigator !== 'undefined' && navigator.getGamepads) {
      var pads = navigator.getGamepads();
      for (var g = 0; g < pads.length; ++g) {
        var pad = pads[g];
        if (!pad) continue;
        var last = webState.pads[g] || (webState.pads[g] = {buttons: [], axes: []});
        for (var b = 0; b < pad.buttons.length; ++b) {
          var pressed = pad.buttons[b].pressed ? 1 : 0;
          if (pressed !== (last.buttons[b] || 0)) webState.inputs.push({kind: 1, pad: g, code: b, value: pressed, name: '', flags: 0});
          last.buttons[b] = pressed;
        }
        for (var a = 0; a < Math.min(2, pad.axes.length); ++a) {
          var position = Math.round(pad.axes[a] * 32767);
          if (position !== (last.axes[a] || 0)) webState.inputs.push({kind: 2, pad: g, code: a, value: position, name: '', flags: 0});
          last.axes[a] = position;
        }
      }
    }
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

  web_audio_open__deps: ['$webState'],
  web_audio_open: function (rate, channels, bits) {
    var Context = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
    if (!Context) return 0;
    var context = new Context();
    webState.audio = {context: context, rate: rate, channels: channels, bits: bits, end: 0, playing: false, sources: []};
    return 1;
  },

  web_audio_queue__deps: ['$webState'],
  web_audio_queue: function (samples, bytes) {
    var audio = webState.audio;
    if (!audio) return;
    var size = audio.bits / 8, frames = Math.floor(bytes / (size * audio.channels));
    if (frames === 0) return;
    var buffer = audio.context.createBuffer(audio.channels, frames, audio.rate);
    for (var c = 0; c < audio.channels; ++c) {
      var out = buffer.getChannelData(c);
      for (var f = 0; f < frames; ++f) {
        var at = samples + (f * audio.channels + c) * size;
        out[f] = size === 1 ? (HEAPU8[at] - 128) / 128 : HEAP16[at >> 1] / 32768;
      }
    }
    var source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.context.destination);
    var start = Math.max(audio.end, audio.context.currentTime);
    source.start(start);
    audio.end = start + buffer.duration;
    audio.sources.push(source);
    source.onended = function () { audio.sources.splice(audio.sources.indexOf(source), 1); };
  },

  web_audio_queued_bytes__deps: ['$webState'],
  web_audio_queued_bytes: function () {
    var audio = webState.audio;
    if (!audio) return 0;
    var seconds = Math.max(0, audio.end - audio.context.currentTime);
    return Math.floor(seconds * audio.rate) * audio.channels * (audio.bits / 8);
  },

  web_audio_clear__deps: ['$webState'],
  web_audio_clear: function () {
    var audio = webState.audio;
    if (!audio) return;
    audio.sources.slice().forEach(function (source) { source.stop(); });
    audio.sources = [];
    audio.end = 0;
  },

  web_audio_play__deps: ['$webState'],
  web_audio_play: function (play) {
    var audio = webState.audio;
    if (!audio) return;
    if (play) audio.context.resume(); else audio.context.suspend();
  },

  web_audio_close__deps: ['$webState'],
  web_audio_close: function () {
    if (!webState.audio) return;
    webState.audio.context.close();
    webState.audio = null;
  },

  web_toggle_fullscreen__deps: ['$webState'],
  web_toggle_fullscreen: function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (webState.canvas) webState.canvas.requestFullscreen();
  },

  web_download_png: function (png, size, name) {
    var blob = new Blob([HEAPU8.slice(png, png + size)], {type: 'image/png'});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  },

  web_sync_user_folder__deps: ['$webState'],
  web_sync_user_folder: function () {
    if (typeof IDBFS === 'undefined' || typeof document === 'undefined') return;
    if (webState.syncing) { webState.syncAgain = true; return; }
    webState.syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('Dravlens: the user folder was not kept: ' + error);
      webState.syncing = false;
      if (webState.syncAgain) { webState.syncAgain = false; _web_sync_user_folder(); }
    });
  },
});
