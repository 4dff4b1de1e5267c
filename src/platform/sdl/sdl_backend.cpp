// The desktop backend: an SDL2 window that shows the 176 x 220 picture
// scaled by whole factors, keyboard and hot-plugged gamepads feeding the
// eight game keys, the millisecond clock and a frame wait that sleeps to the
// frame's end (sdl_clock.h), and the session recording.
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>


#include "platform/backend.h"
#include "platform/key_config.h"
#include "platform/platform.h"
#include "platform/scale_picture.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_layout.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_recorder.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_x11.h"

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
constexpr PictureBox kWholePicture = {0, 0, kScreenWidth, kScreenHeight};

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
  // The picture is scaled in software straight into the window's own pixels
  // (see UseWindowSurface); only where there are none, through a renderer.
  bool software = false;
  SDL_Surface* surface = nullptr;  // the window surface last drawn whole
  int surfaceWidth = 0, surfaceHeight = 0;
  uint32_t paletteFormat = SDL_PIXELFORMAT_UNKNOWN;  // the format `palette` maps to
  std::vector<uint32_t> palette;   // RGB565 colour -> window surface pixel
  std::vector<uint16_t> picture = std::vector<uint16_t>(kPixels);  // last presented
  PictureBox stale = kWholePicture;  // what of `picture` the texture or surface lacks
  bool shown = false;  // the window shows the texture or surface as it stands
  int factor = 1;      // the picture's, as last laid out
  // The status line's strip under the picture (PlatformSetStatusStrip).
  bool statusStrip = false;  // the window has a strip below the picture (not --no-status)
  std::vector<uint16_t> strip;
  int stripWidth = 0, stripRows = 0;
  bool stripStale = false;  // the window does not show `strip` as it stands
  SDL_Texture* stripTexture = nullptr;
  int stripTextureWidth = 0, stripTextureRows = 0;
  SdlRect windowed;  // the window's place before it went fullscreen; w 0: never known
  SdlHeldInputs held;
  SdlInputTable inputs;  // keys.conf's, made once SDL is open
  std::vector<Gamepad> pads;
  std::FILE* recordFile = nullptr;
  SdlRecorder recorder;
  uint32_t lastFlush = 0;
  std::FILE* frameLog = nullptr;  // DRAVLENS_FRAME_LOG: every frame's real length
  int64_t lastFrameEnd = -1;      // nanoseconds, when the last frame wait returned
  bool replay = false;            // --replay: the port's keys drive it, not the game's
  bool paused = false;
  bool step = false;              // paused: one frame is to run
  bool left = false;              // the player closed the window or left the replay
  int speed = 1;                  // how many times faster than recorded
  uint32_t realMark = 0;          // the real tick count when the last replayed frame ended
  std::string gameTitle = "Dravlens";  // the game's own title, without the replay's words
};
SdlState gSdl;

// SDL falls back on drivers that open no visible window when no display can
// be reached; only someone who asks for one by SDL_VIDEODRIVER gets it.
bool InvisibleVideo() {
  const char* driver = Sdl().GetCurrentVideoDriver();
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
// set, one line a frame goes to that file: its real length, from one wait's
// end to the next, and how late its wait woke after the frame's minimum ran
// out (-1: the frame took longer than that on its own), both in
// milliseconds. Nothing otherwise.

void OpenFrameLog() {
  const char* path = std::getenv("DRAVLENS_FRAME_LOG");
  if (!path || !*path) return;
  gSdl.frameLog = std::fopen(path, "w");
  if (!gSdl.frameLog) std::fprintf(stderr, "dravlens: cannot write the frame log %s: %s\n", path, std::strerror(errno));
}

// `late`: how late the wait woke, in nanoseconds, -1 when it did not sleep.
void LogFrameEnd(int64_t late) {
  if (!gSdl.frameLog) return;
  const int64_t now = SdlClockNanos();
  if (gSdl.lastFrameEnd >= 0) {
    std::fprintf(gSdl.frameLog, "%.3f %.3f\n", (now - gSdl.lastFrameEnd) / 1e6, late < 0 ? -1.0 : late / 1e6);
  }
  gSdl.lastFrameEnd = now;
}

void CloseFrameLog() {
  if (gSdl.frameLog) std::fclose(gSdl.frameLog);
  gSdl.frameLog = nullptr;
}

// ---- display -------------------------------------------------------------

bool IsEmpty(const PictureBox& box) { return box.left >= box.right || box.top >= box.bottom; }

PictureBox Union(const PictureBox& a, const PictureBox& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The strip's texture, remade when the strip's size changes, gets the strip
// when it changed; false when there is no strip to draw (a texture that
// cannot be made is not asked for again until the strip changes).
bool UpdateStripTexture() {
  const bool stale = gSdl.stripStale;
  gSdl.stripStale = false;
  if (gSdl.strip.empty() || !gSdl.statusStrip) return false;
  if (!gSdl.stripTexture || gSdl.stripTextureWidth != gSdl.stripWidth || gSdl.stripTextureRows != gSdl.stripRows) {
    if (gSdl.stripTexture) Sdl().DestroyTexture(gSdl.stripTexture);
    gSdl.stripTexture = nullptr;
    if (!stale) return false;
    gSdl.stripTexture = Sdl().CreateTexture(gSdl.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                            gSdl.stripWidth, gSdl.stripRows);
    if (!gSdl.stripTexture) return false;
    Sdl().SetTextureScaleMode(gSdl.stripTexture, SDL_ScaleModeNearest);
    gSdl.stripTextureWidth = gSdl.stripWidth;
    gSdl.stripTextureRows = gSdl.stripRows;
  }
  if (stale) {
    Sdl().UpdateTexture(gSdl.stripTexture, nullptr, gSdl.strip.data(), gSdl.stripWidth * static_cast<int>(sizeof(uint16_t)));
  }
  return true;
}

// The texture path: the stale part of the picture goes up to the texture,
// which the renderer draws scaled into the black window, the strip under it.
void ShowTexture() {
  if (!gSdl.renderer || !gSdl.texture) return;
  const PictureBox& box = gSdl.stale;
  if (!IsEmpty(box)) {
    SDL_Rect rows = {box.left, box.top, box.right - box.left, box.bottom - box.top};
    Sdl().UpdateTexture(gSdl.texture, &rows, gSdl.picture.data() + box.top * kScreenWidth + box.left,
                      kScreenWidth * static_cast<int>(sizeof(uint16_t)));
  }
  gSdl.stale = PictureBox{};
  int width = 0, height = 0;
  if (Sdl().GetRendererOutputSize(gSdl.renderer, &width, &height) != 0) return;
  const SdlRect fit = SdlFitPicture(width, height, gSdl.statusStrip);
  gSdl.factor = fit.w / kScreenWidth;
  SDL_Rect target = {fit.x, fit.y, fit.w, fit.h};
  Sdl().SetRenderDrawColor(gSdl.renderer, 0, 0, 0, 255);
  Sdl().RenderClear(gSdl.renderer);
  Sdl().RenderCopy(gSdl.renderer, gSdl.texture, nullptr, &target);
  if (UpdateStripTexture()) {
    const SdlRect place = SdlPlaceStrip(fit, gSdl.stripWidth, gSdl.stripRows);
    const SDL_Rect under = {place.x, place.y, place.w, place.h};
    Sdl().RenderCopy(gSdl.renderer, gSdl.stripTexture, nullptr, &under);
  }
  Sdl().RenderPresent(gSdl.renderer);
  gSdl.shown = true;
}

void MakePalette(const SDL_PixelFormat* format) {
  if (gSdl.paletteFormat == format->format) return;
  gSdl.palette.resize(65536);
  for (uint32_t colour = 0; colour < gSdl.palette.size(); ++colour) {
    uint8_t r, g, b;
    WidenRgb565(static_cast<uint16_t>(colour), &r, &g, &b);
    gSdl.palette[colour] = Sdl().MapRGB(format, r, g, b);
  }
  gSdl.paletteFormat = format->format;
}

// The whole surface as the scaler's output, the picture's place not set.
ScaleTarget WholeSurface(SDL_Surface* surface) {
  ScaleTarget target;
  target.pixels = static_cast<uint32_t*>(surface->pixels);
  target.width = surface->w;
  target.height = surface->h;
  target.stride = static_cast<size_t>(surface->pitch) / sizeof(uint32_t);
  return target;
}

// The part of `rect` on the surface.
SDL_Rect CutToSurface(SDL_Surface* surface, SDL_Rect rect) {
  SDL_Rect whole = {0, 0, surface->w, surface->h};
  SDL_Rect cut = {0, 0, 0, 0};
  Sdl().IntersectRect(&rect, &whole, &cut);
  return cut;
}

// Scales `box` of the picture into the surface at `fit`; the screen
// rectangle that covers, cut to the surface.
SDL_Rect ScaleInto(SDL_Surface* surface, const SdlRect& fit, const PictureBox& box) {
  ScaleTarget target = WholeSurface(surface);
  target.x = fit.x;
  target.y = fit.y;
  target.factor = fit.w / kScreenWidth;
  ScalePicture(gSdl.picture.data(), box, gSdl.palette.data(), target);
  return CutToSurface(surface, {fit.x + box.left * target.factor, fit.y + box.top * target.factor,
                                (box.right - box.left) * target.factor, (box.bottom - box.top) * target.factor});
}

// Draws the strip on black in the band of rows under the picture at `fit`,
// the whole width of the surface; that band, cut to the surface.
SDL_Rect DrawStripInto(SDL_Surface* surface, const SdlRect& fit) {
  const SDL_Rect band =
      CutToSurface(surface, {0, fit.y + fit.h, surface->w, SdlStripHeight(gSdl.factor, gSdl.statusStrip)});
  if (band.w <= 0 || band.h <= 0) return band;
  Sdl().FillRect(surface, &band, Sdl().MapRGB(surface->format, 0, 0, 0));
  if (gSdl.strip.empty()) return band;
  const SdlRect place = SdlPlaceStrip(fit, gSdl.stripWidth, gSdl.stripRows);
  ScaleTarget target = WholeSurface(surface);
  target.pixels += static_cast<size_t>(band.y) * target.stride;  // kept within the band
  target.height = band.h;
  target.x = place.x;
  target.y = place.y - band.y;
  target.factor = PlatformStripFactor(gSdl.factor);
  ScaleImage(gSdl.strip.data(), gSdl.stripWidth, gSdl.stripRows, gSdl.palette.data(), target);
  return band;
}

// The software path: only what changed is scaled and sent to the window (the
// strip only when it changed); a new surface (the window was resized) or a
// window that needs all of it again gets the black bars and all of it.
void ShowSurface() {
  SDL_Surface* surface = Sdl().GetWindowSurface(gSdl.window);
  if (!surface || surface->format->BytesPerPixel != 4) return;
  const bool whole = !gSdl.shown || surface != gSdl.surface || surface->w != gSdl.surfaceWidth ||
                     surface->h != gSdl.surfaceHeight;
  const PictureBox box = whole ? kWholePicture : gSdl.stale;
  const bool strip = gSdl.statusStrip && (whole || gSdl.stripStale);
  if (!whole && IsEmpty(box) && !strip) return;
  MakePalette(surface->format);
  if (SDL_MUSTLOCK(surface) && Sdl().LockSurface(surface) != 0) return;
  if (whole) Sdl().FillRect(surface, nullptr, Sdl().MapRGB(surface->format, 0, 0, 0));
  const SdlRect fit = SdlFitPicture(surface->w, surface->h, gSdl.statusStrip);
  gSdl.factor = fit.w / kScreenWidth;
  SDL_Rect changed[2];
  int count = 0;
  if (!IsEmpty(box)) changed[count++] = ScaleInto(surface, fit, box);
  if (strip) changed[count++] = DrawStripInto(surface, fit);
  gSdl.stripStale = false;
  if (SDL_MUSTLOCK(surface)) Sdl().UnlockSurface(surface);
  const int sent = whole ? Sdl().UpdateWindowSurface(gSdl.window) : Sdl().UpdateWindowSurfaceRects(gSdl.window, changed, count);
  gSdl.surface = surface;
  gSdl.surfaceWidth = surface->w;
  gSdl.surfaceHeight = surface->h;
  gSdl.stale = PictureBox{};
  gSdl.shown = sent == 0;
}

void Show() {
  if (gSdl.software) ShowSurface(); else ShowTexture();
}

// The window needs all of the picture again (exposed, resized, restored).
void Redraw() {
  gSdl.shown = false;
  Show();
}

// The texture holds the picture; a lost device takes its textures along.
int MakeTexture() {
  if (gSdl.texture) Sdl().DestroyTexture(gSdl.texture);
  gSdl.texture = Sdl().CreateTexture(gSdl.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidth, kScreenHeight);
  if (!gSdl.texture) return 0;
  Sdl().SetTextureScaleMode(gSdl.texture, SDL_ScaleModeNearest);
  if (gSdl.stripTexture) Sdl().DestroyTexture(gSdl.stripTexture);
  gSdl.stripTexture = nullptr;
  gSdl.stripStale = true;  // made again with the next present
  gSdl.stale = kWholePicture;
  gSdl.shown = false;
  return 1;
}

// The window's own pixels (X11 shared memory and the like) take just what
// changed, scaled on the CPU. A renderer would load a GL driver for one
// 176 x 220 picture: tens of MiB, and without a GPU an emulated one that
// composites the whole window every frame. So SDL is told never to make the
// window's pixels through a renderer, and only a video driver with no pixels
// of its own leaves the window to one (false: no surface was made). Needs
// 32-bit window pixels, which the scaler writes.
bool UseWindowSurface() {
  if (SDL_BYTESPERPIXEL(Sdl().GetWindowPixelFormat(gSdl.window)) != 4) return false;
  Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = Sdl().GetWindowSurface(gSdl.window);
  gSdl.software = surface && surface->format->BytesPerPixel == 4;
  return gSdl.software;
}

int InitialScale() {
  SDL_Rect usable;
  // Without the screen's size the factor asked for is taken as it is.
  if (Sdl().GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kScreenWidth * 64, kScreenHeight * 64};
  const int scale = SdlWindowScale(gSdl.scale, usable.w, usable.h, gSdl.statusStrip);
  if (gSdl.scale > scale) {
    std::fprintf(stderr, "dravlens: --scale %d does not fit the screen (%d x %d free); using %d\n", gSdl.scale,
                 usable.w, usable.h, scale);
  }
  return scale;
}

// Where the window goes when it leaves fullscreen: where it was before, else
// (it started fullscreen) its own size in the middle of the screen.
SdlRect WindowedPlace(int display) {
  if (gSdl.windowed.w > 0) return gSdl.windowed;
  SDL_Rect usable = {0, 0, 0, 0};
  Sdl().GetDisplayUsableBounds(display, &usable);
  SdlRect place = SdlWindowSize(SdlWindowScale(gSdl.scale, usable.w, usable.h, gSdl.statusStrip), gSdl.statusStrip);
  place.x = usable.x + (usable.w - place.w) / 2;
  place.y = usable.y + (usable.h - place.h) / 2;
  return place;
}

// SDL asks the window manager to make the window fullscreen, or windowed
// again, and draws for the size asked; where none runs, nothing answers and
// the window keeps its old size, showing a corner of a picture laid out for
// another. Then the window is put there here, as the manager would have.
void PlaceWithoutWindowManager(bool full) {
  const int display = Sdl().GetWindowDisplayIndex(gSdl.window);
  SDL_Rect screen = {0, 0, 0, 0};
  if (display < 0 || Sdl().GetDisplayBounds(display, &screen) != 0) return;
  const SdlRect wanted = full ? SdlRect{screen.x, screen.y, screen.w, screen.h} : WindowedPlace(display);
  SdlRect now;
  if (!SdlX11WindowPlace(gSdl.window, &now) || (now.w == wanted.w && now.h == wanted.h)) return;
  SdlX11PlaceWindow(gSdl.window, wanted);
}

void ToggleFullscreen() {
  if (!gSdl.window) return;
  bool full = (Sdl().GetWindowFlags(gSdl.window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) {
    Sdl().GetWindowPosition(gSdl.window, &gSdl.windowed.x, &gSdl.windowed.y);
    Sdl().GetWindowSize(gSdl.window, &gSdl.windowed.w, &gSdl.windowed.h);
  }
  if (Sdl().SetWindowFullscreen(gSdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "dravlens: cannot switch fullscreen: %s\n", Sdl().GetError());
  } else {
    PlaceWithoutWindowManager(!full);
  }
  Redraw();
}

void WriteScreenshot() {
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  std::string path = SdlScreenshotPath(PlatformUserFolder(), local);
  // The game's picture, without the port's words over it.
  const uint16_t* game = PlatformGamePicture();
  if (WritePng565(path.c_str(), game ? game : gSdl.picture.data(), kScreenWidth, kScreenHeight, 1)) {
    std::printf("screenshot %s\n", path.c_str());
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "dravlens: cannot write the screenshot %s\n", path.c_str());
  }
}

// ---- replay --------------------------------------------------------------

// X11 turns the title into the window's text properties through the C
// library's character set; in the "C" locale the game runs in, anything past
// ASCII (the arrows, the dots) would not convert and the title would not
// change. The player's own character set is taken just for the call.
void SetWindowTitle(const std::string& title) {
  if (!gSdl.window) return;
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current ? current : "C";
  std::setlocale(LC_CTYPE, "");
  Sdl().SetWindowTitle(gSdl.window, title.c_str());
  std::setlocale(LC_CTYPE, previous.c_str());
}

// A replay's title says so first, with its pause or speed, where a cut title
// still shows it.
void ShowTitle() {
  if (!gSdl.replay) {
    SetWindowTitle(gSdl.gameTitle);
    return;
  }
  const std::string state = gSdl.paused ? " (paused)" : gSdl.speed > 1 ? " (" + std::to_string(gSdl.speed) + "x)" : "";
  SetWindowTitle("Replay" + state + " - " + gSdl.gameTitle);
}

void DeliverQuit();

// The replay's own keys (the game's keys do nothing in a replay).
struct ReplayKey {
  SDL_Keycode key;
  int speed;    // 0: not a speed key
  bool pause;   // toggles the pause
  bool step;    // one frame while paused
  bool leave;
};
const ReplayKey kReplayKeys[] = {
    {SDLK_SPACE, 0, true, false, false},  {SDLK_RIGHT, 0, false, true, false},
    {SDLK_PERIOD, 0, false, true, false}, {SDLK_1, 1, false, false, false},
    {SDLK_4, 4, false, false, false},     {SDLK_6, 16, false, false, false},
    {SDLK_ESCAPE, 0, false, false, true}, {SDLK_q, 0, false, false, true},
};

void OnReplayKey(SDL_Keycode key) {
  for (const ReplayKey& k : kReplayKeys) {
    if (k.key != key) continue;
    if (k.speed) gSdl.speed = k.speed;
    if (k.pause) gSdl.paused = !gSdl.paused;
    if (k.step && gSdl.paused) gSdl.step = true;
    if (k.leave && !gSdl.left) DeliverQuit();
    ShowTitle();
    return;
  }
}

// ---- events --------------------------------------------------------------

void Deliver(SdlKeyEvent change, GameKey key) {
  if (change == SdlKeyEvent::None) return;
  PlatformEvent event;
  event.type = change == SdlKeyEvent::Up ? PlatformEventType::KeyUp : PlatformEventType::KeyDown;
  event.key = key;
  // Only what reaches the game is recorded (not the keys the help pages take).
  if (PlatformQueueKey(event) && gSdl.recordFile) RecorderKey(&gSdl.recorder, change, key);
}

// The help key is the port's: never recorded, nothing in a replay.
void DeliverHelp() {
  if (gSdl.replay) return;
  PlatformEvent event;
  event.type = PlatformEventType::Help;
  PlatformQueueEvent(event);
}

void DeliverQuit() {
  gSdl.left = true;
  PlatformEvent event;
  event.type = PlatformEventType::Quit;
  PlatformQueueEvent(event);
  if (gSdl.recordFile) RecorderQuit(&gSdl.recorder);
}

void OnKeyDown(const SDL_KeyboardEvent& key) {
  if (gSdl.replay && !key.repeat) OnReplayKey(key.keysym.sym);
  SdlKeyMeaning meaning = SdlMeaningOfKey(key.keysym.sym, (key.keysym.mod & KMOD_ALT) != 0, gSdl.inputs);
  switch (meaning.role) {
    case SdlKeyRole::ToggleFullscreen:
      if (!key.repeat) ToggleFullscreen();
      break;
    case SdlKeyRole::Screenshot:
      if (!key.repeat) WriteScreenshot();
      break;
    case SdlKeyRole::Help:
      if (!key.repeat) DeliverHelp();
      break;
    case SdlKeyRole::Game:
      if (gSdl.replay) break;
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
  SDL_GameController* controller = Sdl().GameControllerOpen(deviceIndex);
  if (!controller) return;
  SDL_JoystickID id = Sdl().JoystickInstanceID(Sdl().GameControllerGetJoystick(controller));
  if (FindPad(id)) {  // already open: SDL counted a second reference
    Sdl().GameControllerClose(controller);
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
    Sdl().GameControllerClose(gSdl.pads[i].controller);
    gSdl.pads.erase(gSdl.pads.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void OnPadButton(const SDL_ControllerButtonEvent& button) {
  GameKey key;
  if (SdlIsHelpButton(button.button, gSdl.inputs)) {
    if (button.state == SDL_PRESSED) DeliverHelp();
    return;
  }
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
  Redraw();
}

void HandlePadInput(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERAXISMOTION) OnPadAxis(event.caxis); else OnPadButton(event.cbutton);
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: DeliverQuit(); break;
    case SDL_KEYDOWN: OnKeyDown(event.key); break;
    case SDL_KEYUP:
      if (!gSdl.replay) OnKeyUp(event.key);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      if (!gSdl.replay) HandlePadInput(event);
      break;
    case SDL_CONTROLLERDEVICEADDED: OnPadAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: OnPadRemoved(event.cdevice.which); break;
    case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
    case SDL_RENDER_TARGETS_RESET: OnRenderReset(false); break;
    case SDL_RENDER_DEVICE_RESET: OnRenderReset(true); break;
    default: break;
  }
}

void ClosePads() {
  for (Gamepad& pad : gSdl.pads) Sdl().GameControllerClose(pad.controller);
  gSdl.pads.clear();
  gSdl.held.held.clear();
}
}  // namespace

int SdlInit(const PlatformOptions& options) {
  gSdl = SdlState{};
  gSdl.scale = options.scale;
  gSdl.fullscreen = options.fullscreen;
  gSdl.statusStrip = options.statusStrip;
  gSdl.replay = !options.replayPath.empty();
  SdlClockStart();
  if (!SdlLoad()) {
    SayNoDisplay("SDL 2 could not be opened");
    return 1;
  }
  bool video = Sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!video || InvisibleVideo()) {
    SayNoDisplay(video ? "no window system reached" : Sdl().GetError());
    Sdl().Quit();
    return 1;
  }
  gSdl.inputs = SdlBuildInputTable(LoadKeyConfig(SdlCheckInputName));
  gSdl.gamepads = Sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!gSdl.gamepads) std::fprintf(stderr, "dravlens: playing without gamepads (%s)\n", Sdl().GetError());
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
  if (gSdl.gamepads) Sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  gSdl.gamepads = false;
  Sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The sound code may still hold SDL's audio; SDL goes when nothing does.
  if (Sdl().WasInit(SDL_INIT_EVERYTHING) == 0) Sdl().Quit();
}

int SdlOpenDisplay() {
  if (gSdl.window) return 1;
  const int scale = InitialScale();
  const SdlRect size = SdlWindowSize(scale, gSdl.statusStrip);
  Uint32 flags = SDL_WINDOW_RESIZABLE | (gSdl.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  gSdl.window = Sdl().CreateWindow(PlatformTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 size.w, size.h, flags);
  gSdl.factor = scale;
  if (gSdl.window && !UseWindowSurface()) gSdl.renderer = Sdl().CreateRenderer(gSdl.window, -1, 0);
  if (!gSdl.software && (!gSdl.renderer || !MakeTexture())) {
    SayNoDisplay(Sdl().GetError());
    SdlCloseDisplay();
    return 0;
  }
  const SdlRect smallest = SdlWindowSize(1, gSdl.statusStrip);
  Sdl().SetWindowMinimumSize(gSdl.window, smallest.w, smallest.h);
  Sdl().StopTextInput();  // keys only; no input method popping up
  gSdl.gameTitle = PlatformTitle();
  if (gSdl.replay) ShowTitle();
  SdlPresent(gSdl.picture.data());
  return 1;
}

// A screen that stands still presents the same picture every frame, and a
// menu changes only a few pixels of it: only what changed is passed on, and
// nothing at all when nothing did.
void SdlPresent(const uint16_t* pixels) {
  if (!pixels) return;
  const PictureBox changed = ChangedBox(gSdl.picture.data(), pixels);
  if (!IsEmpty(changed)) {
    const size_t offset = static_cast<size_t>(changed.top) * kScreenWidth;
    const size_t count = static_cast<size_t>(changed.bottom - changed.top) * kScreenWidth;
    std::memcpy(gSdl.picture.data() + offset, pixels + offset, count * sizeof(uint16_t));
    gSdl.stale = Union(gSdl.stale, changed);
  }
  if (gSdl.shown && IsEmpty(gSdl.stale) && !gSdl.stripStale) return;
  Show();
}

void SdlCloseDisplay() {
  if (gSdl.stripTexture) Sdl().DestroyTexture(gSdl.stripTexture);
  gSdl.stripTexture = nullptr;
  if (gSdl.texture) Sdl().DestroyTexture(gSdl.texture);
  if (gSdl.renderer) Sdl().DestroyRenderer(gSdl.renderer);
  if (gSdl.window) Sdl().DestroyWindow(gSdl.window);
  gSdl.texture = nullptr;
  gSdl.renderer = nullptr;
  gSdl.window = nullptr;
  gSdl.software = false;
  gSdl.surface = nullptr;
  gSdl.stale = kWholePicture;
  gSdl.shown = false;
}

int SdlStatusScale() { return gSdl.statusStrip && gSdl.window ? gSdl.factor : 0; }

void SdlSetStatusStrip(const uint16_t* pixels, int width, int rows) {
  if (pixels) gSdl.strip.assign(pixels, pixels + static_cast<size_t>(width) * rows); else gSdl.strip.clear();
  gSdl.stripWidth = pixels ? width : 0;
  gSdl.stripRows = pixels ? rows : 0;
  gSdl.stripStale = true;
}

void SdlSetTitle(const std::string& title) {
  gSdl.gameTitle = title;
  ShowTitle();
}

int SdlShowMessage(const std::string& message) {
  if (!SdlLoad()) return 0;
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current ? current : "C";
  std::setlocale(LC_CTYPE, "");  // the user folder's name may be UTF-8
  const bool shown = Sdl().ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Dravlens", message.c_str(), nullptr) == 0;
  std::setlocale(LC_CTYPE, previous.c_str());
  return shown ? 1 : 0;
}

// SDL copies the icon, so the surface goes as soon as it is handed over.
void SdlSetIcon(const uint16_t* pixels, int width, int height, uint16_t key) {
  if (!gSdl.window) return;
  std::vector<uint16_t> copy(pixels, pixels + static_cast<size_t>(width) * height);
  SDL_Surface* icon = Sdl().CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 16,
                                                         width * static_cast<int>(sizeof(uint16_t)),
                                                         SDL_PIXELFORMAT_RGB565);
  if (!icon) return;
  Sdl().SetColorKey(icon, SDL_TRUE, key);
  Sdl().SetWindowIcon(gSdl.window, icon);
  Sdl().FreeSurface(icon);
}

void SdlBeginFrame() {
  if (!gSdl.recordFile) return;
  RecorderBeginFrame(&gSdl.recorder);
  WriteRecording(SdlTicks() - gSdl.lastFlush >= kFlushMillis);
}

void SdlPumpEvents() {
  if (gSdl.recordFile) RecorderPump(&gSdl.recorder);
  SDL_Event event;
  while (Sdl().PollEvent(&event)) HandleEvent(event);
}

uint32_t SdlTicks() { return SdlClockTicks(); }

void SdlWaitFrame(uint32_t mark, uint32_t minMillis) {
  const int64_t late = SdlClockWaitFrame(mark, minMillis);
  if (gSdl.recordFile) RecorderFrameLength(&gSdl.recorder, SdlTicks() - mark);
  LogFrameEnd(late);
}

void SdlSleep(uint32_t millis) { Sdl().Delay(millis); }

void SdlNoteSettings(const int32_t values[kScriptSettingsCount]) {
  if (gSdl.recordFile) RecorderSettings(&gSdl.recorder, values);
}

void SdlNoteSave(const uint8_t* bytes, size_t size) {
  if (gSdl.recordFile) RecorderSave(&gSdl.recorder, bytes, size);
}

// Paused, the window still redraws and takes the port's keys; the game's
// frame waits here until a step, the pause's end or leaving.
void SdlReplayBeginFrame() {
  while (gSdl.paused && !gSdl.step && !gSdl.left) {
    SDL_Event event;
    while (Sdl().PollEvent(&event)) HandleEvent(event);
    Sdl().Delay(10);
  }
  if (gSdl.step) gSdl.realMark = SdlTicks();  // a step never hurries to catch up
  gSdl.step = false;
}

void SdlReplayWaitFrame(uint32_t millis) {
  // After a pause the replay goes on from now, not from before it.
  if (SdlTicks() - gSdl.realMark > 1000) gSdl.realMark = SdlTicks();
  SdlClockWaitFrame(gSdl.realMark, millis / static_cast<uint32_t>(gSdl.speed));
  gSdl.realMark += millis / static_cast<uint32_t>(gSdl.speed);
  LogFrameEnd(-1);
}

void SdlHoldGame(bool hold, const std::vector<GameKey>& letGo) {
  if (!gSdl.recordFile) return;
  RecorderHold(&gSdl.recorder, hold);
  for (GameKey key : letGo) RecorderKey(&gSdl.recorder, SdlKeyEvent::Up, key);
}

void SdlNoteSeed(uint32_t seed) {
  if (gSdl.recordFile) RecorderSeed(&gSdl.recorder, seed);
}
