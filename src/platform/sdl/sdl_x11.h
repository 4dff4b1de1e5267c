// The X11 window under the SDL window, for what SDL leaves undone on X: it
// asks a window manager to make the window fullscreen and takes that as
// done, so where none runs the window keeps its size while SDL draws for the
// whole screen.
#pragma once

#include <SDL.h>

#include "platform/sdl/sdl_layout.h"

// The window's place on the screen as the X server has it; false when the
// window is no X11 one (Wayland, the dummy video) or X cannot be asked.
bool SdlX11WindowPlace(SDL_Window* window, SdlRect* place);
// Moves and resizes the X window to `place` itself and raises it, as a
// window manager would; false when the window is no X11 one.
bool SdlX11PlaceWindow(SDL_Window* window, const SdlRect& place);
