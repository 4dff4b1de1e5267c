// The picture every screen draws into, and its way to the display.
#pragma once

#include <cstdint>

constexpr int kFrameWidth = 176;
constexpr int kFrameHeight = 220;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;  // 77440 bytes of RGB565

// Opens the display and keys and allocates the black FrameBuffer, as the
// game window does when it is created. 1 on success.
int OpenGameWindow();
// Closes the display and releases the FrameBuffer.
void CloseGameWindow();

uint16_t* GetFrameBuffer();
void ClearFrameBuffer(uint8_t value);
void PresentFrame();

// The screen whose frame drew the picture the frame buffer holds, as the
// frame loop notes it after each screen frame, so that a screen whose picture
// is still there may redraw only what changed. -1 (unknown) for a fresh or
// cleared buffer.
int32_t FramePictureOwner();
void NoteFramePictureOwner(int32_t screen);
