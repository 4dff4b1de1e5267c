// SDL 2 is opened when the desktop backend first needs it, not linked: the
// library and the fifty-odd it brings (X11, Wayland, PulseAudio and theirs)
// cost a process start that never opens a window (headless runs, the tests,
// the tools) about ten times what all of its own start-up does.
#pragma once

#include <SDL.h>

// Every SDL function the backend calls, by its name without "SDL_".
#define DRAVLENS_SDL_CALLS(X)                                                                       \
  X(ClearQueuedAudio) X(CloseAudioDevice) X(CreateRenderer) X(CreateRGBSurfaceWithFormatFrom)       \
  X(CreateTexture) X(CreateWindow) X(Delay) X(DestroyRenderer) X(DestroyTexture) X(DestroyWindow)   \
  X(FillRect) X(FreeSurface) X(GameControllerClose) X(GameControllerGetButtonFromString)            \
  X(GameControllerGetJoystick) X(GameControllerOpen) X(GetCurrentVideoDriver)                       \
  X(GetDisplayUsableBounds) X(GetError) X(GetKeyFromName) X(GetQueuedAudioSize)                     \
  X(GetRendererOutputSize) X(GetWindowFlags) X(GetWindowPixelFormat) X(GetWindowSurface)            \
  X(InitSubSystem)                                                                                  \
  X(IntersectRect) X(JoystickInstanceID) X(LockSurface) X(MapRGB) X(OpenAudioDevice)                \
  X(PauseAudioDevice) X(PollEvent) X(QueueAudio) X(Quit) X(QuitSubSystem) X(RenderClear)            \
  X(RenderCopy) X(RenderPresent) X(SetColorKey) X(SetHint) X(SetRenderDrawColor)                    \
  X(SetTextureScaleMode) X(SetWindowFullscreen) X(SetWindowIcon) X(SetWindowMinimumSize)            \
  X(SetWindowTitle) X(ShowSimpleMessageBox) X(StopTextInput) X(UnlockSurface) X(UpdateTexture)     \
  X(UpdateWindowSurface) X(UpdateWindowSurfaceRects) X(WasInit)                                     \
  X(GetDisplayBounds) X(GetWindowDisplayIndex) X(GetWindowPosition) X(GetWindowSize)

// The opened library's functions, each of SDL's own type.
struct SdlLibrary {
#define DRAVLENS_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
  DRAVLENS_SDL_CALLS(DRAVLENS_SDL_MEMBER)
#undef DRAVLENS_SDL_MEMBER
};

// The system's SDL 2, opened and its functions found on the first call; the
// same record on every later one. Null when the library cannot be opened or
// lacks one of the functions: said once on stderr, and asked again each call.
const SdlLibrary* SdlLoad();
// The opened library; only once SdlLoad() has returned it.
const SdlLibrary& Sdl();
