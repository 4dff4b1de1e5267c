/*
 * Reads and sets the screen place of the X11 window under an SDL window by calling Xlib directly.
 * Both public functions first go through X11Of, which fills in the display and window handles and
 * fails when SDL is not running on X11. Once it has succeeded, X() cannot be null, so they use it
 * unchecked.
 */
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace {
// SDL_GetWindowWMInfo, from the SDL already opened (its declaration needs
// Xlib's, which only this file takes in), and Xlib's calls, from the libX11
// SDL's X11 video has loaded: neither is loaded here for itself.
struct XCalls {
  decltype(&SDL_GetWindowWMInfo) windowInfo = nullptr;
  decltype(&XGetWindowAttributes) getAttributes = nullptr;
  decltype(&XTranslateCoordinates) translate = nullptr;
  decltype(&XMoveResizeWindow) moveResize = nullptr;
  decltype(&XRaiseWindow) raise = nullptr;
  decltype(&XSync) sync = nullptr;
};

const XCalls* X() {
  static XCalls calls;
  static bool tried = false;
  if (!tried) {
    // Set before the lookup, so a failed first try is final: the first call must come after SDL
    // has loaded its X11 video.
    tried = true;
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (sdl && x11) {
      calls.windowInfo = reinterpret_cast<decltype(calls.windowInfo)>(dlsym(sdl, "SDL_GetWindowWMInfo"));
      calls.getAttributes = reinterpret_cast<decltype(calls.getAttributes)>(dlsym(x11, "XGetWindowAttributes"));
      calls.translate = reinterpret_cast<decltype(calls.translate)>(dlsym(x11, "XTranslateCoordinates"));
      calls.moveResize = reinterpret_cast<decltype(calls.moveResize)>(dlsym(x11, "XMoveResizeWindow"));
      calls.raise = reinterpret_cast<decltype(calls.raise)>(dlsym(x11, "XRaiseWindow"));
      calls.sync = reinterpret_cast<decltype(calls.sync)>(dlsym(x11, "XSync"));
    }
  }
  // All or nothing: one missing symbol gives null, so callers test a single pointer.
  const bool whole = calls.windowInfo && calls.getAttributes && calls.translate && calls.moveResize && calls.raise && calls.sync;
  return whole ? &calls : nullptr;
}

bool X11Of(SDL_Window* window, SDL_SysWMinfo* info) {
  // SDL reads the version to learn which struct layout the caller was built with, so it must be
  // filled in before the call.
  SDL_VERSION(&info->version);
  return window && X() && X()->windowInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}
}  // namespace

bool SdlX11WindowPlace(SDL_Window* window, SdlRect* place) {
  SDL_SysWMinfo info;
  if (!X11Of(window, &info)) return false;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  // Waits until the server has handled earlier requests, so the answer includes them; False keeps
  // the queued events for SDL.
  X()->sync(display, False);
  if (!X()->getAttributes(display, info.info.x11.window, &attributes)) return false;
  Window child = 0;
  int x = 0, y = 0;
  // The attributes give x and y relative to the parent, which may be a window manager's frame, so
  // the window's own corner is translated to the root instead.
  X()->translate(display, info.info.x11.window, attributes.root, 0, 0, &x, &y, &child);
  *place = {x, y, attributes.width, attributes.height};
  return true;
}

bool SdlX11PlaceWindow(SDL_Window* window, const SdlRect& place) {
  SDL_SysWMinfo info;
  if (!X11Of(window, &info)) return false;
  Display* display = info.info.x11.display;
  X()->moveResize(display, info.info.x11.window, place.x, place.y, static_cast<unsigned>(place.w),
                  static_cast<unsigned>(place.h));
  X()->raise(display, info.info.x11.window);
  X()->sync(display, False);
  return true;
}
