#include "core/display.h"

#include <cstring>

#include "core/keys.h"
#include "platform/platform.h"

namespace {
uint16_t* gFrameBuffer = nullptr;
int32_t gPictureOwner = -1;
}

// The phone's display pitches (and the flipped copy of a negative y pitch)
// and the key-press sound document have no meaning here: the platform takes
// the picture as one 176 x 220 block.
int OpenGameWindow() {
  if (!PlatformOpenDisplay()) return 0;
  ResetKeyState();
  gFrameBuffer = new uint16_t[kFramePixels]();
  gPictureOwner = -1;
  return 1;
}

void CloseGameWindow() {
  PlatformCloseDisplay();
  delete[] gFrameBuffer;
  gFrameBuffer = nullptr;
  gPictureOwner = -1;
}

uint16_t* GetFrameBuffer() { return gFrameBuffer; }

void ClearFrameBuffer(uint8_t value) {
  if (gFrameBuffer) std::memset(gFrameBuffer, value, kFramePixels * sizeof(uint16_t));
  gPictureOwner = -1;
}

void PresentFrame() {
  if (gFrameBuffer) PlatformPresent(gFrameBuffer);
}

int32_t FramePictureOwner() { return gPictureOwner; }
void NoteFramePictureOwner(int32_t screen) { gPictureOwner = screen; }
