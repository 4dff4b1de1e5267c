// What the browser build's backend (web_backend.cpp) asks of the page: the
// functions JavaScript gives it (web_library.js, linked with --js-library).
// Everything the game needs of a browser passes through these, so the C++
// side holds no JavaScript and the page no game logic.
//
// The page's part besides these: before main runs it mounts IDBFS at
// kWebHomeFolder and fills it from IndexedDB (Module.preRun holding a run
// dependency until the sync is done), so the user folder and keys.conf are
// the ones the last visit left. The Graph/ archives are preloaded at /Graph.
#pragma once

#include <cstdint>

// The home folder the game's files live under in a browser (the user folder
// ~/.local/share/dravlens and keys.conf in ~/.config/dravlens), kept on
// IndexedDB by the page.
constexpr const char kWebHomeFolder[] = "/home/web_user";

// What web_next_input delivers.
enum WebInputKind : int {
  kWebInputKey = 0,     // a keyboard key: `name` its KeyboardEvent.code ("ArrowUp", "KeyW", "Enter", "F11")
  kWebInputButton = 1,  // a gamepad button: `code` its index in the Gamepad API's standard mapping (0 south, ...)
  kWebInputAxis = 2,    // a gamepad axis moved: `code` its index (0 left x, 1 left y), `value` -32767 ... 32767
};
// Bits of web_next_input's `flags`.
enum WebInputFlags : int {
  kWebInputRepeat = 1,  // KeyboardEvent.repeat: the system repeats a held key
  kWebInputAlt = 2,     // an Alt key is held (Alt+Enter toggles fullscreen)
};

extern "C" {
// 1 in a page with a canvas to draw on, 0 elsewhere (under node): the backend
// then refuses to open a window and the run must be --headless.
int web_has_page(void);

// Shows a whole `width` x `height` RGB565 picture (row-major, `width` pixels
// a row) on the page's canvas: each pixel to RGBA, drawn with putImageData,
// shown scaled by the largest whole factor that fits, pixelated and centred.
// The pixels are read during the call only.
void web_present(const uint16_t* rgb565, int width, int height);

// A frame of the screen loop begins (the first is frame 0, as in a headless
// run): the picture presented next is the one a headless shot of that frame
// holds.
void web_begin_frame(void);

// The page's title (document.title), UTF-8.
void web_set_title(const char* utf8);

// Shows the player a one-line message on the page (the desktop's message
// box), UTF-8, without waiting for them.
void web_show_message(const char* utf8);

// Takes the oldest input the page queued since the last call: 1 and the
// input, 0 when none is left. `kind` is a WebInputKind; `gamepad` the Gamepad
// API's index for buttons and axes (0 for keys); `code` the button's or
// axis's index; `value` 1 pressed, 0 released (keys and buttons), or the
// axis's position; `flags` WebInputFlags; for keys `name` receives the
// KeyboardEvent.code, NUL-terminated, cut to `capacity` bytes. The page polls
// gamepads itself (at each animation frame or at each call) and queues
// their changes; a gamepad that goes away has each held button released.
int web_next_input(int* kind, int* gamepad, int* code, int* value, int* flags, char* name, int capacity);

// Milliseconds since the page started (performance.now()), fractions kept.
double web_now_millis(void);

// The sound: a queue of mixed sample frames the game tops up each frame.
// Opens it (held still) for `rate` frames a second of `channels` channels of
// `bits` 8 (unsigned) or 16 (signed, little-endian) samples; 1/0. The page
// may start its AudioContext only on the player's first key or click, as
// browsers require: until then web_audio_queued_bytes counts what waits.
int web_audio_open(int rate, int channels, int bits);
// Queues `bytes` bytes (whole sample frames) after what is already there;
// read during the call only.
void web_audio_queue(const void* samples, uint32_t bytes);
// Bytes queued and not played yet.
uint32_t web_audio_queued_bytes(void);
// Forgets what is queued and not played yet.
void web_audio_clear(void);
// Plays (1) or holds (0) the queue.
void web_audio_play(int play);
void web_audio_close(void);

// Toggles the page's canvas in and out of fullscreen (Fullscreen API).
void web_toggle_fullscreen(void);

// Offers `size` bytes of PNG to the player as a download named `name`.
void web_download_png(const uint8_t* png, uint32_t size, const char* name);

// The single-instance lock on the user folder (web_lock.js): `path` its
// lock file. 1 taken, 0 another copy holds it, -1 it cannot be had. Under
// node a file holding the holder's process id (taken over when that process
// is gone); in a page a Web Lock of that name, held while the page lives
// (another tab with the game keeps it; 1 where the browser has no Web
// Locks). It may wait (Asyncify).
int web_take_instance_lock(const char* path);
// Lets go of the lock taken with `path`.
void web_release_instance_lock(const char* path);

// Writes the home folder back to IndexedDB (FS.syncfs), after the game
// replaced its settings or its saved game; the page does one sync at a time
// and another after it when asked meanwhile.
void web_sync_user_folder(void);
}
