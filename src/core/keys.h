// The eight keys as the screens see them: flags set by key events between
// frames, read once a frame through the queries below.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct KeyStateFlags {
  int32_t aDown, bDown, cDown, startDown;
  int32_t leftDown, rightDown, upDown, downDown;
  int32_t leftReleased, rightReleased, upReleased, downReleased;
};
extern KeyStateFlags KeyState;

// Clears the action keys' down flags and the released latches, as the window
// does when it is created.
void ResetKeyState();
// The window procedure's key handling: a key-down (also a repeat) sets the
// key's down flag; a key-up clears it and, for a direction, latches release.
void HandleKeyDown(GameKey key);
void HandleKeyUp(GameKey key);

int KeyAPressed();
int KeyBPressed();
int KeyCPressed();
int KeyStartPressed();
int KeyStartHeld();
int KeyLeftHeld();
int KeyRightHeld();
int KeyUpHeld();
int KeyDownHeld();
int KeyLeftReleased();
int KeyRightReleased();
int KeyUpReleased();
int KeyDownReleased();
