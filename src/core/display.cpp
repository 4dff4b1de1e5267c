#include "core/display.h"

#include <cstring>

#include "core/keys.h"
#include "platform/platform.h"

namespace {
uint16_t* gFrameBuffer = nullptr;
}

// The phone's display pitches (and the flipped copy of a negative y pitch)
// and the key-press sound document have no meaning here: the platform takes
// the picture as one 176 x 220 block.
int OpenGameWindow() {
  if (!PlatformOpenDisplay()) return 0;
  ResetKeyState();
  gFrameBuffer = new uint16_t[kFramePixels]();
  return 1;
}

void CloseGameWindow() {
  PlatformCloseDisplay();
  delete[] gFrameBuffer;
  gFrameBuffer = nullptr;
}

uint16_t* GetFrameBuffer() { return gFrameBuffer; }

void ClearFrameBuffer(uint8_t value) {
  if (gFrameBuffer) std::memset(gFrameBuffer, value, kFramePixels * sizeof(uint16_t));
}

void PresentFrame() {
  if (gFrameBuffer) PlatformPresent(gFrameBuffer);
}
