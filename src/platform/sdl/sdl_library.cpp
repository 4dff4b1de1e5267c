#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace {
// The name the library's runtime package installs it under.
const char kSdlSoname[] = "libSDL2-2.0.so.0";

SdlLibrary gLibrary;
bool gLoaded = false;
bool gComplained = false;

void Complain(const char* what) {
  if (gComplained) return;
  gComplained = true;
  std::fprintf(stderr, "dravlens: cannot use SDL 2 (%s)\n", what);
}

// Every function, or none: a library too old for one of them is not used.
bool FindCalls(void* handle, SdlLibrary* library) {
#define DRAVLENS_SDL_FIND(name)                                                              \
  library->name = reinterpret_cast<decltype(library->name)>(dlsym(handle, "SDL_" #name)); \
  if (!library->name) {                                                                      \
    Complain("the library has no SDL_" #name);                                               \
    return false;                                                                            \
  }
  DRAVLENS_SDL_CALLS(DRAVLENS_SDL_FIND)
#undef DRAVLENS_SDL_FIND
  return true;
}
}  // namespace

const SdlLibrary* SdlLoad() {
  if (gLoaded) return &gLibrary;
  // Kept open for the rest of the process: SDL's threads and its atexit-free
  // shutdown may still run code from it after the backend is done.
  void* handle = dlopen(kSdlSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    Complain(dlerror());
    return nullptr;
  }
  SdlLibrary library;
  if (!FindCalls(handle, &library)) {
    dlclose(handle);
    return nullptr;
  }
  gLibrary = library;
  gLoaded = true;
  return &gLibrary;
}

const SdlLibrary& Sdl() { return gLibrary; }
