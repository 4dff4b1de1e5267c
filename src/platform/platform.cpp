// The platform's front: forwards to the backend chosen at start (the window's
// or the headless one) and keeps the event queue both fill.
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/backend.h"
#include "platform/key_hold.h"

// The window's backend: SDL on the desktop, the page in the browser build.
#ifdef DRAVLENS_WEB
#define WINDOW(call) Web##call
#else
// Joins the names, so WINDOW(Init)(options) calls SdlInit(options) or WebInit(options). Each
// backend must therefore define the same set of functions under its prefix.
#define WINDOW(call) Sdl##call
#endif

namespace {
// Not only what the start gave: PlatformSetSessionSeed writes its seed in here too.
PlatformOptions gOptions;
bool gHeadless = false;
// A replay in the window: the window shows, the script backend feeds the
// recording's events and runs the game's clock, so the game sees what a
// headless replay of it sees.
bool gReplay = false;
// True from a successful PlatformInit until PlatformShutdown; the calls that set the title, icon,
// strip or overlay reach the window only meanwhile.
bool gStarted = false;
std::deque<PlatformEvent> gEvents;
const char kFirstTitle[] = "Dravlens";
std::string gTitle = kFirstTitle;
int gIconWidth = 0, gIconHeight = 0;
std::vector<uint16_t> gStrip;  // the status strip last set; empty: none
int gStripWidth = 0, gStripRows = 0;
PlatformFrameKeysHook gFrameKeysHook = nullptr;
bool gFirstPump = false;                 // the coming pump is its frame's first
std::vector<PlatformEvent> gHeldKeys;    // with a hook: the keys since the last first pump
std::vector<uint16_t> gOverlay;      // empty: none
// An overlay pixel of this value lets the game's pixel show through.
uint16_t gOverlayKey = 0;
std::vector<uint16_t> gGamePicture;  // with an overlay: the game's last picture
std::vector<uint16_t> gComposed;     // with an overlay: what the window shows
KeyHold gKeyHold;                    // where key events go while the game is held, and after
bool gHaveSessionSettings = false;
int32_t gSessionSettings[kScriptSettingsCount] = {};

bool IsKey(const PlatformEvent& event) {
  return event.type == PlatformEventType::KeyDown || event.type == PlatformEventType::KeyUp;
}

// The keys the backend just queued go to the held ones; at a frame's first
// pump the hook has its say and they go back in front of the rest.
void ApplyFrameKeysHook() {
  // Keeps the order among the other events, which are queued again behind the keys.
  std::deque<PlatformEvent> others;
  for (PlatformEvent& event : gEvents) {
    if (IsKey(event)) gHeldKeys.push_back(std::move(event)); else others.push_back(std::move(event));
  }
  gEvents.clear();
  if (gFirstPump) {
    // Later pumps of the same frame only collect: their keys wait in gHeldKeys until
    // PlatformBeginFrame sets the flag again.
    gFirstPump = false;
    std::vector<PlatformEvent> keys;
    keys.swap(gHeldKeys);
    gFrameKeysHook(&keys);
    for (PlatformEvent& key : keys) {
      // The hook may change the list freely, but only key-downs and key-ups get back into the
      // queue.
      if (IsKey(key)) gEvents.push_back(std::move(key));
    }
  }
  for (PlatformEvent& event : others) gEvents.push_back(std::move(event));
}

// Indexed by GameKey, so the order must be the enum's.
const char* const kKeyNames[kGameKeyCount] = {"UP", "DOWN", "LEFT", "RIGHT", "A", "B", "C", "START"};
}  // namespace

const char* GameKeyName(GameKey key) {
  int index = static_cast<int>(key);
  return index >= 0 && index < kGameKeyCount ? kKeyNames[index] : "?";
}

// The match is exact, case included; without one, `key` is left as it was.
bool GameKeyFromName(const char* name, GameKey* key) {
  for (int i = 0; i < kGameKeyCount; ++i) {
    if (std::strcmp(name, kKeyNames[i]) == 0) {
      *key = static_cast<GameKey>(i);
      return true;
    }
  }
  return false;
}

void PlatformQueueEvent(const PlatformEvent& event) { gEvents.push_back(event); }

// True only when the game gets the event. A key for the port is queued as a PortKey instead, which
// IsKey does not count, so the frame keys hook never holds it back.
bool PlatformQueueKey(const PlatformEvent& event) {
  switch (RouteKey(&gKeyHold, event)) {
    case KeyRoute::Game: gEvents.push_back(event); return true;
    case KeyRoute::Port: {
      PlatformEvent port = event;
      port.type = PlatformEventType::PortKey;
      gEvents.push_back(port);
      return false;
    }
    case KeyRoute::Drop: break;
  }
  return false;
}

void PlatformHoldGame(bool hold) {
  // Repeating the present state does nothing, so a second release cannot queue the key-ups again.
  if (hold == gKeyHold.holding) return;
  if (hold) {
    BeginKeyHold(&gKeyHold);
    if (!gHeadless) WINDOW(HoldGame)(true, {});
    return;
  }
  const std::vector<GameKey> letGo = EndKeyHold(&gKeyHold);
  // The game saw these keys go down but not up. Without the key-ups queued here they would stay
  // pressed for it after the hold.
  for (GameKey key : letGo) {
    PlatformEvent up;
    up.type = PlatformEventType::KeyUp;
    up.key = key;
    gEvents.push_back(up);
  }
  if (!gHeadless) WINDOW(HoldGame)(false, letGo);
}

bool PlatformGameHeld() { return gKeyHold.holding; }
const PlatformOptions& PlatformCurrentOptions() { return gOptions; }

// Clears what an earlier run in the same process left behind, then starts the backends. Returns 0
// on success, else the result of the backend that failed.
int PlatformInit(const PlatformOptions& options) {
  gOptions = options;
  gHeadless = options.headless;
  gReplay = !options.headless && !options.replayPath.empty();
  gEvents.clear();
  gTitle = kFirstTitle;
  gIconWidth = gIconHeight = 0;
  gStrip.clear();
  gStripWidth = gStripRows = 0;
  gFrameKeysHook = nullptr;
  gFirstPump = false;
  gHeldKeys.clear();
  gHaveSessionSettings = false;
  gKeyHold = KeyHold{};
  gOverlay.clear();
  gGamePicture.clear();
  PlatformSetUserFileAlias(nullptr, nullptr);
  ResetKeyBindingsInUse();
  int result = gHeadless ? HeadlessInit(options) : WINDOW(Init)(options);
  // A replay runs both backends: the window is up already, and the script backend now gets the
  // recording as its script. If that fails, the window is shut down again, since PlatformShutdown
  // does nothing unless the start succeeded.
  if (result == 0 && gReplay) {
    PlatformOptions script = options;
    script.scriptPath = options.replayPath;
    result = HeadlessInit(script);
    if (result != 0) WINDOW(Shutdown)();
  }
  gStarted = result == 0;
  return result;
}

// The script's side of the run: headless, or a replay in the window.
bool Scripted() { return gHeadless || gReplay; }

int PlatformRunFaults() { return Scripted() ? HeadlessRunFaults() : 0; }

// Printed in every mode, but counted only when the script backend runs; otherwise
// PlatformRunFaults stays 0.
void PlatformRunFault(const std::string& message) {
  std::fprintf(stderr, "dravlens: %s\n", message.c_str());
  if (Scripted()) HeadlessCountFault();
}

bool PlatformWriteScriptFile(const std::string& name, const void* bytes, size_t size) {
  return Scripted() && HeadlessWriteScriptFile(name, bytes, size);
}

void PlatformShutdown() {
  if (!gStarted) return;
  // The reverse of the order in which PlatformInit started them.
  if (Scripted()) HeadlessShutdown();
  if (!gHeadless) WINDOW(Shutdown)();
  gStarted = false;
  gEvents.clear();
}

bool PlatformIsHeadless() { return gHeadless; }

bool PlatformIsReplay() { return gReplay; }

int PlatformOpenDisplay() { return gHeadless ? 1 : WINDOW(OpenDisplay)(); }

// Headless pictures go to the script backend alone, and a null one straight to the backend in use.
// Otherwise the picture is kept and shown, with the overlay on top if there is one.
void PlatformPresent(const uint16_t* pixels) {
  if (gHeadless || !pixels) {
    if (gHeadless) HeadlessPresent(pixels); else WINDOW(Present)(pixels);
    return;
  }
  // The script backend gets the game's bare picture, without the overlay, as in a headless run.
  if (gReplay) HeadlessPresent(pixels);
  const size_t count = static_cast<size_t>(kScreenWidth) * kScreenHeight;
  // Kept, so that words put over it later show at once.
  gGamePicture.assign(pixels, pixels + count);
  if (gOverlay.empty()) {
    WINDOW(Present)(pixels);
    return;
  }
  gComposed.resize(count);
  // Composed into a buffer of its own, so that gGamePicture stays free of the overlay and can be
  // used again when the overlay changes.
  for (size_t i = 0; i < count; ++i) gComposed[i] = gOverlay[i] == gOverlayKey ? pixels[i] : gOverlay[i];
  WINDOW(Present)(gComposed.data());
}

void PlatformSetOverlay(const uint16_t* pixels, uint16_t key) {
  const size_t count = static_cast<size_t>(kScreenWidth) * kScreenHeight;
  if (pixels) gOverlay.assign(pixels, pixels + count); else gOverlay.clear();
  gOverlayKey = key;
  // The window shows the change at once, over the game's last picture.
  if (!gHeadless && gStarted && !gGamePicture.empty()) {
    // A copy is needed because PlatformPresent assigns to gGamePicture from the pointer it is
    // given, and a vector must not be assigned from its own elements.
    const std::vector<uint16_t> game = gGamePicture;
    PlatformPresent(game.data());
  }
}

// Half the picture's factor, rounded up: at 3 and up the small font reads
// at twice its size and more, yet a line still holds the keys of a tab.
int PlatformStripFactor(int factor) { return factor < 2 ? 1 : (factor + 1) / 2; }

int PlatformStatusScale() {
  // 0 means that there is no strip to draw. Headless runs have no window to ask, so they use the
  // scale option, or 1 if it is not positive.
  if (!gStarted || !gOptions.statusStrip) return 0;
  if (gHeadless) return gOptions.scale > 0 ? gOptions.scale : 1;
  return WINDOW(StatusScale)();
}

void PlatformSetStatusStrip(const uint16_t* pixels, int width, int rows) {
  // Null pixels or an empty size take the strip away. Otherwise width x rows pixels are copied,
  // and the window is given the copy, not the caller's buffer.
  const bool none = !pixels || width <= 0 || rows <= 0;
  if (none) gStrip.clear(); else gStrip.assign(pixels, pixels + static_cast<size_t>(width) * rows);
  gStripWidth = none ? 0 : width;
  gStripRows = none ? 0 : rows;
  if (!gHeadless && gStarted) WINDOW(SetStatusStrip)(none ? nullptr : gStrip.data(), gStripWidth, gStripRows);
}

const uint16_t* PlatformStatusStrip(int* width, int* rows) {
  if (gStrip.empty()) return nullptr;
  *width = gStripWidth;
  *rows = gStripRows;
  return gStrip.data();
}

bool PlatformHasOverlay() { return !gOverlay.empty(); }

const std::vector<uint16_t>& PlatformOverlay() { return gOverlay; }

// Null without an overlay, although the picture is kept then too.
const uint16_t* PlatformGamePicture() { return gOverlay.empty() || gGamePicture.empty() ? nullptr : gGamePicture.data(); }

void PlatformCloseDisplay() {
  if (!gHeadless) WINDOW(CloseDisplay)();
}

int PlatformTellUser(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return gHeadless ? 0 : WINDOW(ShowMessage)(message);
}

void PlatformSetTitle(const std::string& title) {
  if (title == gTitle) return;
  gTitle = title;
  if (!gHeadless && gStarted) WINDOW(SetTitle)(gTitle);
}

const std::string& PlatformTitle() { return gTitle; }

void PlatformSetIcon(const uint16_t* pixels, int width, int height, uint16_t key) {
  if (!pixels || width <= 0 || height <= 0) return;
  // The size is noted even when headless, for PlatformIconSize; the pixels are only passed on.
  gIconWidth = width;
  gIconHeight = height;
  if (!gHeadless && gStarted) WINDOW(SetIcon)(pixels, width, height, key);
}

bool PlatformIconSize(int* width, int* height) {
  if (gIconWidth <= 0) return false;
  *width = gIconWidth;
  *height = gIconHeight;
  return true;
}

void PlatformBeginFrame() {
  // Lets the frame keys hook run once, at the next pump.
  gFirstPump = true;
  if (gReplay) WINDOW(ReplayBeginFrame)();
  if (Scripted()) HeadlessBeginFrame();
  if (!gHeadless) WINDOW(BeginFrame)();
}

void PlatformPumpEvents() {
  if (!gHeadless) WINDOW(PumpEvents)();
  if (Scripted()) HeadlessPumpEvents();
  // Comes last, so that the hook sees the keys of the window and of the script together.
  if (gFrameKeysHook) ApplyFrameKeysHook();
}

bool PlatformQuitPending() {
  // Looks without taking: a Quit found here stays queued for PlatformNextEvent. The call counts as
  // a pump, so it can be the one that runs the frame's hook.
  PlatformPumpEvents();
  return std::any_of(gEvents.begin(), gEvents.end(),
                     [](const PlatformEvent& event) { return event.type == PlatformEventType::Quit; });
}

void PlatformSetFrameKeysHook(PlatformFrameKeysHook hook) {
  gFrameKeysHook = hook;
  // Keys collected for the former hook are discarded, not handed to the new one.
  gHeldKeys.clear();
}

void PlatformSetSessionSeed(uint32_t seed) {
  gOptions.haveSeed = true;
  gOptions.seed = seed;
}

void PlatformSetSessionSettings(const int32_t values[kScriptSettingsCount]) {
  std::copy(values, values + kScriptSettingsCount, gSessionSettings);
  gHaveSessionSettings = true;
}

// Takes only what is queued already and does not pump; 0 means that the queue is empty.
int PlatformNextEvent(PlatformEvent* event) {
  if (gEvents.empty()) return 0;
  *event = std::move(gEvents.front());
  gEvents.pop_front();
  return 1;
}

uint32_t PlatformTicks() { return Scripted() ? HeadlessTicks() : WINDOW(Ticks)(); }

void PlatformWaitFrame(uint32_t mark, uint32_t minMillis) {
  if (!gReplay) {
    if (gHeadless) HeadlessWaitFrame(mark, minMillis); else WINDOW(WaitFrame)(mark, minMillis);
    return;
  }
  HeadlessWaitFrame(mark, minMillis);
  // The script's clock has moved on by now, and the window is told how much game time passed since
  // `mark`. The unsigned difference holds across a wrap: from 0xFFFFFFF0 to 0x10 is 32.
  WINDOW(ReplayWaitFrame)(HeadlessTicks() - mark);
}

void PlatformSleep(uint32_t millis) {
  if (Scripted()) HeadlessSleep(millis); else WINDOW(Sleep)(millis);
}

bool PlatformFixedSeed(uint32_t* seed) {
  // A seed from the options or the session comes before the script's. When false is returned,
  // nothing fixes the seed.
  if (gOptions.haveSeed) {
    *seed = gOptions.seed;
    return true;
  }
  return Scripted() && HeadlessScriptSeed(seed);
}

void PlatformNoteSeed(uint32_t seed) {
  if (!gHeadless) WINDOW(NoteSeed)(seed);
}

bool PlatformScriptSettings(int32_t values[kScriptSettingsCount]) {
  // Settings given for the session come before the script's, even in a scripted run.
  if (gHaveSessionSettings) {
    std::copy(gSessionSettings, gSessionSettings + kScriptSettingsCount, values);
    return true;
  }
  return Scripted() && HeadlessScriptSettings(values);
}

bool PlatformScriptSave(bool* exists, std::vector<uint8_t>* bytes) {
  return Scripted() && HeadlessScriptSave(exists, bytes);
}

void PlatformNoteSave(const uint8_t* bytes, size_t size) {
  if (!gHeadless) WINDOW(NoteSave)(bytes, size);
}

void PlatformNoteSettings(const int32_t values[kScriptSettingsCount]) {
  if (!gHeadless) WINDOW(NoteSettings)(values);
}

PlatformAudioOutput PlatformAudio(std::string* wavPath) {
  // Only a headless run writes a file, and it does so even when muted, as this test comes first.
  // With a window the path is ignored. `wavPath` may be null.
  if (!gOptions.audioPath.empty() && gHeadless) {
    if (wavPath) *wavPath = gOptions.audioPath;
    return PlatformAudioOutput::WavFile;
  }
  if (gHeadless || gOptions.mute) return PlatformAudioOutput::None;
  return PlatformAudioOutput::Device;
}

int PlatformOpenAudioQueue(int rate, int channels, int bits) {
  // Headless runs have no audio device: opening reports 0, the queue always counts as empty, and
  // the other queue calls do nothing.
  return gHeadless ? 0 : WINDOW(OpenAudioQueue)(rate, channels, bits);
}

void PlatformPlayAudioQueue(bool play) {
  if (!gHeadless) WINDOW(PlayAudioQueue)(play);
}

uint32_t PlatformQueuedAudio() { return gHeadless ? 0 : WINDOW(QueuedAudio)(); }

void PlatformQueueAudio(const void* bytes, uint32_t count) {
  if (!gHeadless) WINDOW(QueueAudio)(bytes, count);
}

void PlatformClearAudioQueue() {
  if (!gHeadless) WINDOW(ClearAudioQueue)();
}

void PlatformCloseAudioQueue() {
  if (!gHeadless) WINDOW(CloseAudioQueue)();
}
