// The desktop backend: an SDL2 window that shows the 176 x 220 picture
// scaled by whole factors, keyboard and hot-plugged gamepads feeding the
// eight game keys, the millisecond clock and a frame wait that sleeps to the
// frame's end (sdl_clock.h), and the session recording.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/backend.h"
#include "platform/key_config.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_layout.h"
#include "platform/sdl/sdl_recorder.h"
#include "platform/sdl/sdl_screenshot.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRAVLENS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(DRAVLENS_ASAN)
// SDL's video start opens libdbus, and SDL 2 never shuts libdbus down: its
// connection data outlives the program. Not ours to free, so not reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace {
constexpr int kPixels = kScreenWidth * kScreenHeight;
constexpr uint32_t kFlushMillis = 1000;

struct Gamepad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  int stick[2] = {0, 0};  // direction of the left stick's x and y axes
};

struct SdlState {
  int scale = 0;
  bool fullscreen = false;
  bool gamepads = false;  // the game controller subsystem is up
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<uint16_t> picture = std::vector<uint16_t>(kPixels);  // last presented
  bool shown = false;  // `picture` is what the window shows
  SdlHeldInputs held;
  SdlInputTable inputs = SdlBuildInputTable(DefaultKeyBindings());  // keys.conf's
  std::vector<Gamepad> pads;
  std::FILE* recordFile = nullptr;
  SdlRecorder recorder;
  uint32_t lastFlush = 0;
  std::FILE* frameLog = nullptr;  // DRAVLENS_FRAME_LOG: every frame's real length
  int64_t lastFrameEnd = -1;      // nanoseconds, when the last frame wait returned
};
SdlState gSdl;

// SDL falls back on drivers that open no visible window when no display can
// be reached; only someone who asks for one by SDL_VIDEODRIVER gets it.
bool InvisibleVideo() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return !asked || std::strstr(asked, driver) == nullptr;
}

void SayNoDisplay(const char* why) {
  std::fprintf(stderr, "dravlens: no display to open a window on (%s); use --headless to run without one\n", why);
}

// ---- recording -----------------------------------------------------------

void WriteRecording(bool flush) {
  if (!gSdl.recordFile) return;
  if (!gSdl.recorder.text.empty()) {
    std::fwrite(gSdl.recorder.text.data(), 1, gSdl.recorder.text.size(), gSdl.recordFile);
    gSdl.recorder.text.clear();
  }
  if (flush) {
    std::fflush(gSdl.recordFile);
    gSdl.lastFlush = SdlTicks();
  }
}

int OpenRecording(const std::string& path) {
  gSdl.recordFile = std::fopen(path.c_str(), "w");
  if (!gSdl.recordFile) {
    std::fprintf(stderr, "dravlens: cannot write the recording %s: %s\n", path.c_str(), std::strerror(errno));
    return 0;
  }
  RecorderStart(&gSdl.recorder);
  WriteRecording(true);
  return 1;
}

void CloseRecording() {
  if (!gSdl.recordFile) return;
  RecorderFinish(&gSdl.recorder);
  WriteRecording(false);
  if (std::fclose(gSdl.recordFile) != 0) std::fprintf(stderr, "dravlens: the recording could not be finished\n");
  gSdl.recordFile = nullptr;
}

// ---- frame log -----------------------------------------------------------
// For measuring the frame pacing (bench/idle_cpu): with DRAVLENS_FRAME_LOG
// set, the real length of every frame, from one wait's end to the next, in
// milliseconds, one a line, goes to that file. Nothing otherwise.

void OpenFrameLog() {
  const char* path = std::getenv("DRAVLENS_FRAME_LOG");
  if (!path || !*path) return;
  gSdl.frameLog = std::fopen(path, "w");
  if (!gSdl.frameLog) std::fprintf(stderr, "dravlens: cannot write the frame log %s: %s\n", path, std::strerror(errno));
}

void LogFrameEnd() {
  if (!gSdl.frameLog) return;
  const int64_t now = SdlClockNanos();
  if (gSdl.lastFrameEnd >= 0) std::fprintf(gSdl.frameLog, "%.3f\n", (now - gSdl.lastFrameEnd) / 1e6);
  gSdl.lastFrameEnd = now;
}

void CloseFrameLog() {
  if (gSdl.frameLog) std::fclose(gSdl.frameLog);
  gSdl.frameLog = nullptr;
}

// ---- display -------------------------------------------------------------

void Redraw() {
  if (!gSdl.renderer || !gSdl.texture) return;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(gSdl.renderer, &width, &height) != 0) return;
  SdlRect fit = SdlFitPicture(width, height);
  SDL_Rect target = {fit.x, fit.y, fit.w, fit.h};
  SDL_SetRenderDrawColor(gSdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(gSdl.renderer);
  SDL_RenderCopy(gSdl.renderer, gSdl.texture, nullptr, &target);
  SDL_RenderPresent(gSdl.renderer);
  gSdl.shown = true;
}

// The texture holds the picture; a lost device takes its textures along.
int MakeTexture() {
  if (gSdl.texture) SDL_DestroyTexture(gSdl.texture);
  gSdl.texture = SDL_CreateTexture(gSdl.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidth, kScreenHeight);
  if (!gSdl.texture) return 0;
  SDL_SetTextureScaleMode(gSdl.texture, SDL_ScaleModeNearest);
  gSdl.shown = false;
  return 1;
}

int InitialScale() {
  SDL_Rect usable;
  // Without the screen's size the factor asked for is taken as it is.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kScreenWidth * 64, kScreenHeight * 64};
  const int scale = SdlWindowScale(gSdl.scale, usable.w, usable.h);
  if (gSdl.scale > scale) {
    std::fprintf(stderr, "dravlens: --scale %d does not fit the screen (%d x %d free); using %d\n", gSdl.scale,
                 usable.w, usable.h, scale);
  }
  return scale;
}

void ToggleFullscreen() {
  if (!gSdl.window) return;
  bool full = (SDL_GetWindowFlags(gSdl.window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(gSdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "dravlens: cannot switch fullscreen: %s\n", SDL_GetError());
  }
  Redraw();
}

void WriteScreenshot() {
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  std::string path = SdlScreenshotPath(PlatformUserFolder(), local);
  if (WritePng565(path.c_str(), gSdl.picture.data(), kScreenWidth, kScreenHeight, 1)) {
    std::printf("screenshot %s\n", path.c_str());
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "dravlens: cannot write the screenshot %s\n", path.c_str());
  }
}

// ---- events --------------------------------------------------------------

void Deliver(SdlKeyEvent change, GameKey key) {
  if (change == SdlKeyEvent::None) return;
  PlatformEvent event;
  event.type = change == SdlKeyEvent::Up ? PlatformEventType::KeyUp : PlatformEventType::KeyDown;
  event.key = key;
  PlatformQueueEvent(event);
  if (gSdl.recordFile) RecorderKey(&gSdl.recorder, change, key);
}

void DeliverQuit() {
  PlatformEvent event;
  event.type = PlatformEventType::Quit;
  PlatformQueueEvent(event);
  if (gSdl.recordFile) RecorderQuit(&gSdl.recorder);
}

void OnKeyDown(const SDL_KeyboardEvent& key) {
  SdlKeyMeaning meaning = SdlMeaningOfKey(key.keysym.sym, (key.keysym.mod & KMOD_ALT) != 0, gSdl.inputs);
  switch (meaning.role) {
    case SdlKeyRole::ToggleFullscreen:
      if (!key.repeat) ToggleFullscreen();
      break;
    case SdlKeyRole::Screenshot:
      if (!key.repeat) WriteScreenshot();
      break;
    case SdlKeyRole::Game:
      Deliver(SdlPressInput(&gSdl.held, SdlKeyboardSource(key.keysym.scancode), meaning.key), meaning.key);
      break;
    case SdlKeyRole::None:
      break;
  }
}

void OnKeyUp(const SDL_KeyboardEvent& key) {
  GameKey released = GameKey::Up;
  SdlKeyEvent change = SdlReleaseInput(&gSdl.held, SdlKeyboardSource(key.keysym.scancode), &released);
  Deliver(change, released);
}

Gamepad* FindPad(SDL_JoystickID id) {
  for (Gamepad& pad : gSdl.pads) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

void OnPadAdded(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (FindPad(id)) {  // already open: SDL counted a second reference
    SDL_GameControllerClose(controller);
    return;
  }
  Gamepad pad;
  pad.controller = controller;
  pad.id = id;
  gSdl.pads.push_back(pad);
}

void OnPadRemoved(SDL_JoystickID id) {
  for (GameKey key : SdlReleaseGamepad(&gSdl.held, id)) Deliver(SdlKeyEvent::Up, key);
  for (size_t i = 0; i < gSdl.pads.size(); ++i) {
    if (gSdl.pads[i].id != id) continue;
    SDL_GameControllerClose(gSdl.pads[i].controller);
    gSdl.pads.erase(gSdl.pads.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void OnPadButton(const SDL_ControllerButtonEvent& button) {
  GameKey key;
  if (!SdlGameKeyOfButton(button.button, &key, gSdl.inputs)) return;
  uint64_t source = SdlButtonSource(button.which, button.button);
  if (button.state == SDL_PRESSED) {
    Deliver(SdlPressInput(&gSdl.held, source, key), key);
  } else {
    SdlKeyEvent change = SdlReleaseInput(&gSdl.held, source, &key);
    Deliver(change, key);
  }
}

void OnPadAxis(const SDL_ControllerAxisEvent& motion) {
  int axis = motion.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : motion.axis == SDL_CONTROLLER_AXIS_LEFTY ? 1 : -1;
  Gamepad* pad = FindPad(motion.which);
  if (axis < 0 || !pad) return;
  SdlKeyChange changes[2];
  int count = SdlMoveStick(&gSdl.held, motion.which, axis, &pad->stick[axis], motion.value, changes);
  for (int i = 0; i < count; ++i) Deliver(changes[i].event, changes[i].key);
}

void OnWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      Redraw();
      break;
    default:
      break;
  }
}

// Some drivers lose what the GPU held (a mode switch, a driver restart).
void OnRenderReset(bool texturesLost) {
  if (texturesLost && !MakeTexture()) return;
  gSdl.shown = false;
  SdlPresent(gSdl.picture.data());
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: DeliverQuit(); break;
    case SDL_KEYDOWN: OnKeyDown(event.key); break;
    case SDL_KEYUP: OnKeyUp(event.key); break;
    case SDL_CONTROLLERDEVICEADDED: OnPadAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: OnPadRemoved(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: OnPadButton(event.cbutton); break;
    case SDL_CONTROLLERAXISMOTION: OnPadAxis(event.caxis); break;
    case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
    case SDL_RENDER_TARGETS_RESET: OnRenderReset(false); break;
    case SDL_RENDER_DEVICE_RESET: OnRenderReset(true); break;
    default: break;
  }
}

void ClosePads() {
  for (Gamepad& pad : gSdl.pads) SDL_GameControllerClose(pad.controller);
  gSdl.pads.clear();
  gSdl.held.held.clear();
}
}  // namespace

int SdlInit(const PlatformOptions& options) {
  gSdl = SdlState{};
  gSdl.scale = options.scale;
  gSdl.fullscreen = options.fullscreen;
  bool video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!video || InvisibleVideo()) {
    SayNoDisplay(video ? "no window system reached" : SDL_GetError());
    SDL_Quit();
    return 1;
  }
  gSdl.inputs = SdlBuildInputTable(LoadKeyConfig(SdlCheckInputName));
  gSdl.gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!gSdl.gamepads) std::fprintf(stderr, "dravlens: playing without gamepads (%s)\n", SDL_GetError());
  OpenFrameLog();
  if (!options.recordPath.empty() && !OpenRecording(options.recordPath)) {
    SdlShutdown();
    return 1;
  }
  return 0;
}

void SdlShutdown() {
  SdlCloseDisplay();
  ClosePads();
  CloseRecording();
  CloseFrameLog();
  if (gSdl.gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  gSdl.gamepads = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The sound code may still hold SDL's audio; SDL goes when nothing does.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

int SdlOpenDisplay() {
  if (gSdl.window) return 1;
  int scale = InitialScale();
  Uint32 flags = SDL_WINDOW_RESIZABLE | (gSdl.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  gSdl.window = SDL_CreateWindow(PlatformTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kScreenWidth * scale, kScreenHeight * scale, flags);
  if (gSdl.window) gSdl.renderer = SDL_CreateRenderer(gSdl.window, -1, 0);
  if (!gSdl.renderer || !MakeTexture()) {
    SayNoDisplay(SDL_GetError());
    SdlCloseDisplay();
    return 0;
  }
  SDL_SetWindowMinimumSize(gSdl.window, kScreenWidth, kScreenHeight);
  SDL_StopTextInput();  // keys only; no input method popping up
  SdlPresent(gSdl.picture.data());
  return 1;
}

// A screen that stands still presents the same picture every frame; showing
// it again would change nothing but the CPU load.
void SdlPresent(const uint16_t* pixels) {
  if (!pixels) return;
  const size_t bytes = kPixels * sizeof(uint16_t);
  if (std::memcmp(gSdl.picture.data(), pixels, bytes) != 0) {
    std::memcpy(gSdl.picture.data(), pixels, bytes);
    gSdl.shown = false;
  }
  if (!gSdl.texture || gSdl.shown) return;
  SDL_UpdateTexture(gSdl.texture, nullptr, gSdl.picture.data(), kScreenWidth * static_cast<int>(sizeof(uint16_t)));
  Redraw();
}

void SdlCloseDisplay() {
  if (gSdl.texture) SDL_DestroyTexture(gSdl.texture);
  if (gSdl.renderer) SDL_DestroyRenderer(gSdl.renderer);
  if (gSdl.window) SDL_DestroyWindow(gSdl.window);
  gSdl.texture = nullptr;
  gSdl.renderer = nullptr;
  gSdl.window = nullptr;
  gSdl.shown = false;
}

// X11 turns the title into the window's text properties through the C
// library's character set; in the "C" locale the game runs in, anything past
// ASCII (the arrows, the dots) would not convert and the title would not
// change. The player's own character set is taken just for the call.
void SdlSetTitle(const std::string& title) {
  if (!gSdl.window) return;
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current ? current : "C";
  std::setlocale(LC_CTYPE, "");
  SDL_SetWindowTitle(gSdl.window, title.c_str());
  std::setlocale(LC_CTYPE, previous.c_str());
}

// SDL copies the icon, so the surface goes as soon as it is handed over.
void SdlSetIcon(const uint16_t* pixels, int width, int height, uint16_t key) {
  if (!gSdl.window) return;
  std::vector<uint16_t> copy(pixels, pixels + static_cast<size_t>(width) * height);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 16,
                                                         width * static_cast<int>(sizeof(uint16_t)),
                                                         SDL_PIXELFORMAT_RGB565);
  if (!icon) return;
  SDL_SetColorKey(icon, SDL_TRUE, key);
  SDL_SetWindowIcon(gSdl.window, icon);
  SDL_FreeSurface(icon);
}

void SdlBeginFrame() {
  if (!gSdl.recordFile) return;
  RecorderBeginFrame(&gSdl.recorder);
  WriteRecording(SdlTicks() - gSdl.lastFlush >= kFlushMillis);
}

void SdlPumpEvents() {
  if (gSdl.recordFile) RecorderPump(&gSdl.recorder);
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

uint32_t SdlTicks() { return SdlClockTicks(); }

void SdlWaitFrame(uint32_t mark, uint32_t minMillis) {
  SdlClockWaitFrame(mark, minMillis);
  if (gSdl.recordFile) RecorderFrameLength(&gSdl.recorder, SdlTicks() - mark);
  LogFrameEnd();
}

void SdlSleep(uint32_t millis) { SDL_Delay(millis); }

void SdlNoteSettings(const int32_t values[kScriptSettingsCount]) {
  if (gSdl.recordFile) RecorderSettings(&gSdl.recorder, values);
}

void SdlNoteSeed(uint32_t seed) {
  if (gSdl.recordFile) RecorderSeed(&gSdl.recorder, seed);
}
