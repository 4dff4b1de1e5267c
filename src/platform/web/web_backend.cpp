// The browser backend: the page's canvas for the window, its keys and
// gamepads, Web Audio for the sound queue, performance.now() for the clock
// and an Asyncify sleep for the frame wait, so the frame loop runs as it is.
// web_js.h says what the page gives.
#include <cmath>
#include <cstdio>
#include <string>

#include <emscripten.h>

#include "platform/backend.h"
#include "platform/key_config.h"
#include "platform/web/web_input.h"
#include "platform/web/web_js.h"

namespace {
struct WebState {
  bool open = false;
  bool played = false;  // the game has been shown on the page this run
  WebInputTable table;
  WebHeldInputs held;
  int stick[2] = {0, 0};  // the first gamepad's left stick, each axis's direction
  std::vector<uint16_t> picture;  // the last picture shown, for F12
  int screenshots = 0;
};
WebState gWeb;

void QueueKey(PlatformEventType type, GameKey key) {
  PlatformEvent event;
  event.type = type;
  event.key = key;
  PlatformQueueKey(event);
}

// The help key is the port's: it opens the how-to-play pages, never a game key.
void QueueHelp() {
  PlatformEvent event;
  event.type = PlatformEventType::Help;
  PlatformQueueEvent(event);
}

void Press(const std::string& source, GameKey key) {
  WebPressInput(&gWeb.held, source, key);
  QueueKey(PlatformEventType::KeyDown, key);
}

void Release(const std::string& source) {
  GameKey key;
  if (WebReleaseInput(&gWeb.held, source, &key) == WebKeyEvent::Up) QueueKey(PlatformEventType::KeyUp, key);
}

// F12: the game's own picture as a PNG download, numbered in this visit.
void DownloadScreenshot() {
  const uint16_t* picture = PlatformGamePicture();
  if (!picture && gWeb.picture.empty()) return;
  std::vector<uint8_t> png;
  if (!EncodePng565(picture ? picture : gWeb.picture.data(), kScreenWidth, kScreenHeight, 1, &png)) return;
  const std::string name = "dravlens-" + std::to_string(++gWeb.screenshots) + ".png";
  web_download_png(png.data(), static_cast<uint32_t>(png.size()), name.c_str());
}

void TakeKey(const std::string& code, int down, int flags) {
  const WebKeyMeaning meaning = WebMeaningOfKey(code, flags & kWebInputAlt, gWeb.table);
  const bool repeat = flags & kWebInputRepeat;
  if (meaning.role == WebKeyRole::ToggleFullscreen && down && !repeat) web_toggle_fullscreen();
  if (meaning.role == WebKeyRole::Screenshot && down && !repeat) DownloadScreenshot();
  if (meaning.role == WebKeyRole::Help && down && !repeat) QueueHelp();
  if (meaning.role != WebKeyRole::Game) return;
  if (down) Press("key:" + code, meaning.key); else Release("key:" + code);
}

void TakeButton(int gamepad, int button, int down) {
  const std::string source = "pad" + std::to_string(gamepad) + ":" + std::to_string(button);
  GameKey key;
  if (!down) Release(source);
  else if (WebGameKeyOfButton(button, gWeb.table, &key)) Press(source, key);
  else if (WebIsHelpButton(button, gWeb.table)) QueueHelp();
}

// Only the left stick of the first gamepad steers, as on the desktop's first.
void TakeAxis(int gamepad, int axis, int value) {
  if (gamepad != 0 || axis < 0 || axis > 1) return;
  const int direction = WebStickDirection(gWeb.stick[axis], value);
  if (direction == gWeb.stick[axis]) return;
  const std::string source = "stick:" + std::to_string(axis);
  Release(source);
  gWeb.stick[axis] = direction;
  if (direction != 0) Press(source, WebStickKey(axis, direction));
}
}  // namespace

int WebInit(const PlatformOptions&) {
  gWeb = WebState();
  if (!web_has_page()) {
    std::fprintf(stderr, "dravlens: there is no page to show the game on here; try --headless\n");
    return 1;
  }
  gWeb.table = WebBuildInputTable(LoadKeyConfig(WebCheckInputName));
  return 0;
}

// EXIT ends the game's run but not the page: say so over the still canvas
// rather than leave a dead picture.
void WebShutdown() {
  if (gWeb.played) web_show_message("The game has ended. Reload the page to play again.");
  gWeb = WebState();
}

int WebOpenDisplay() {
  gWeb.open = true;
  gWeb.played = true;
  return 1;
}

void WebPresent(const uint16_t* pixels) {
  if (!pixels) return;
  gWeb.picture.assign(pixels, pixels + kScreenWidth * kScreenHeight);
  web_present(pixels, kScreenWidth, kScreenHeight);
}

void WebCloseDisplay() { gWeb.open = false; }

void WebSetTitle(const std::string& title) { web_set_title(title.c_str()); }

int WebShowMessage(const std::string& message) {
  web_show_message(message.c_str());
  return 1;
}

// The page keeps its own icon.
void WebSetIcon(const uint16_t*, int, int, uint16_t) {}

// The page counts the frames, so that a picture on it can be named by its frame
// as a headless run's shots are.
void WebBeginFrame() { web_begin_frame(); }

void WebPumpEvents() {
  int kind = 0, gamepad = 0, code = 0, value = 0, flags = 0;
  char name[64];
  while (web_next_input(&kind, &gamepad, &code, &value, &flags, name, sizeof name)) {
    name[sizeof name - 1] = '\0';
    if (kind == kWebInputKey) TakeKey(name, value, flags);
    if (kind == kWebInputButton) TakeButton(gamepad, code, value);
    if (kind == kWebInputAxis) TakeAxis(gamepad, code, value);
  }
}

uint32_t WebTicks() {
  return static_cast<uint32_t>(static_cast<uint64_t>(std::floor(web_now_millis())));
}

// The page goes on drawing and taking keys while the game waits.
void WebWaitFrame(uint32_t mark, uint32_t minMillis) {
  for (uint32_t passed = WebTicks() - mark; passed < minMillis; passed = WebTicks() - mark) {
    emscripten_sleep(minMillis - passed);
  }
}

void WebSleep(uint32_t millis) { emscripten_sleep(millis); }

// A page makes no recordings: there is no file of the player's to write one to.
void WebNoteSeed(uint32_t) {}
void WebNoteSettings(const int32_t[kScriptSettingsCount]) {}
void WebNoteSave(const uint8_t*, size_t) {}
// The page beside the canvas lists the keys, so it has no status strip.
int WebStatusScale() { return 0; }
void WebSetStatusStrip(const uint16_t*, int, int) {}

// The page records nothing, so holding the game has nothing to leave out.
void WebHoldGame(bool, const std::vector<GameKey>&) {}

// A page plays no recordings either (it takes no command line); a replay's
// frames would pass at their own pace.
void WebReplayBeginFrame() {}
void WebReplayWaitFrame(uint32_t millis) { emscripten_sleep(millis); }

int WebOpenAudioQueue(int rate, int channels, int bits) { return web_audio_open(rate, channels, bits); }
void WebPlayAudioQueue(bool play) { web_audio_play(play ? 1 : 0); }
uint32_t WebQueuedAudio() { return web_audio_queued_bytes(); }
void WebQueueAudio(const void* bytes, uint32_t count) { web_audio_queue(bytes, count); }
void WebClearAudioQueue() { web_audio_clear(); }
void WebCloseAudioQueue() { web_audio_close(); }

void WebUserFileReplaced() { web_sync_user_folder(); }
