/*
 * Turns key events into flags and answers the screens' queries from them. Held queries leave a
 * flag alone, while Pressed and Released queries clear it as they read, so the first caller takes
 * the event and a second one gets 0.
 */
#include "core/keys.h"

KeyStateFlags KeyState = {};

namespace {
int32_t* DownFlag(GameKey key) {
  switch (key) {
    case GameKey::A: return &KeyState.aDown;
    case GameKey::B: return &KeyState.bDown;
    case GameKey::C: return &KeyState.cDown;
    case GameKey::Start: return &KeyState.startDown;
    case GameKey::Left: return &KeyState.leftDown;
    case GameKey::Right: return &KeyState.rightDown;
    case GameKey::Up: return &KeyState.upDown;
    case GameKey::Down: return &KeyState.downDown;
  }
  return nullptr;
}

// Only the four directions latch a release; for the other keys HandleKeyUp gets null and skips the
// step.
int32_t* ReleasedFlag(GameKey key) {
  switch (key) {
    case GameKey::Left: return &KeyState.leftReleased;
    case GameKey::Right: return &KeyState.rightReleased;
    case GameKey::Up: return &KeyState.upReleased;
    case GameKey::Down: return &KeyState.downReleased;
    default: return nullptr;
  }
}

// Clearing on read makes one key-down count once, until another key-down event sets the flag
// again.
int ReadAndClear(int32_t* flag) {
  int value = *flag;
  *flag = 0;
  return value;
}
}  // namespace

void ResetKeyState() {
  // The direction down flags are left alone, as the window's creation did.
  KeyState.aDown = KeyState.bDown = KeyState.cDown = KeyState.startDown = 0;
  KeyState.leftReleased = KeyState.rightReleased = KeyState.upReleased = KeyState.downReleased = 0;
}

void HandleKeyDown(GameKey key) {
  if (int32_t* down = DownFlag(key)) *down = 1;
}

void HandleKeyUp(GameKey key) {
  if (int32_t* down = DownFlag(key)) *down = 0;
  // The latch outlives the key-up, and even a new key-down, until a query reads it.
  if (int32_t* released = ReleasedFlag(key)) *released = 1;
}

int KeyAPressed() { return ReadAndClear(&KeyState.aDown); }
int KeyBPressed() { return ReadAndClear(&KeyState.bDown); }
int KeyCPressed() { return ReadAndClear(&KeyState.cDown); }
// Clears the same flag that KeyStartHeld reads, so calling this first makes Start look let go
// until the next key-down.
int KeyStartPressed() { return ReadAndClear(&KeyState.startDown); }
int KeyStartHeld() { return KeyState.startDown; }
int KeyLeftHeld() { return KeyState.leftDown; }
int KeyRightHeld() { return KeyState.rightDown; }
int KeyUpHeld() { return KeyState.upDown; }
int KeyDownHeld() { return KeyState.downDown; }
int KeyLeftReleased() { return ReadAndClear(&KeyState.leftReleased); }
int KeyRightReleased() { return ReadAndClear(&KeyState.rightReleased); }
int KeyUpReleased() { return ReadAndClear(&KeyState.upReleased); }
int KeyDownReleased() { return ReadAndClear(&KeyState.downReleased); }
