// How keyboard keys and gamepad inputs become the game's eight keys. Pure
// logic over SDL's numbers, so it is tested without a display.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_config.h"
#include "platform/platform.h"

// What a keyboard key means to the port.
enum class SdlKeyRole : int { None, Game, ToggleFullscreen, Screenshot, Help };
struct SdlKeyMeaning {
  SdlKeyRole role = SdlKeyRole::None;
  GameKey key = GameKey::Up;  // Game only
};
// keys.conf's bindings as SDL's numbers: keycodes and controller buttons,
// each with its game key, in the order of the game keys (the first binding
// of a key or button wins).
struct SdlInputTable {
  struct Entry {
    int32_t code;
    GameKey key;
  };
  std::vector<Entry> keys;
  std::vector<Entry> buttons;
  // The help key's keycodes and buttons (its GameKey unused); a game key's
  // binding of the same input comes first and wins.
  std::vector<Entry> helpKeys;
  std::vector<Entry> helpButtons;
};
// Empty when SDL knows the keys.conf input `name` and the game may take it,
// else why not: the KeyNameCheck keys.conf is read with.
std::string SdlCheckInputName(const std::string& name);
// The table of `bindings`; names SdlCheckInputName rejects are left out.
SdlInputTable SdlBuildInputTable(const KeyBindings& bindings);

// `keycode` is an SDL_Keycode; `alt` whether an Alt key is held. F11,
// Alt+Enter and F12 are the port's whatever the table says; a key bound to
// HELP and to no game key is the help key; without a table, the default
// bindings.
SdlKeyMeaning SdlMeaningOfKey(int32_t keycode, bool alt, const SdlInputTable& table);
SdlKeyMeaning SdlMeaningOfKey(int32_t keycode, bool alt);
// `button` is an SDL_GameControllerButton. 1 and the key, or 0 for a button
// the table (or the defaults) does not use.
int SdlGameKeyOfButton(int button, GameKey* key, const SdlInputTable& table);
int SdlGameKeyOfButton(int button, GameKey* key);
// Whether `button` is bound to HELP and to no game key.
bool SdlIsHelpButton(int button, const SdlInputTable& table);

// SDL's own names ("Return", "Keypad Enter"; "a", "leftshoulder"), so the
// tables above can be checked against SDL's numbers.
int32_t SdlKeycodeNamed(const char* name);
int SdlButtonNamed(const char* name);

// What one physical change does to a logical key.
enum class SdlKeyEvent : int { None, Down, Repeat, Up };
struct SdlKeyChange {
  SdlKeyEvent event = SdlKeyEvent::None;
  GameKey key = GameKey::Up;
};

// The physical inputs (keyboard keys, gamepad buttons, stick directions)
// holding a logical key down. Several may hold the same key: the key goes up
// only when the last of them is released, so letting go of the stick does not
// stop a walk the d-pad still holds.
struct SdlHeldInputs {
  std::vector<std::pair<uint64_t, GameKey>> held;  // source, key
};
uint64_t SdlKeyboardSource(int scancode);
uint64_t SdlButtonSource(int32_t gamepad, int button);
uint64_t SdlStickSource(int32_t gamepad, int axis, int direction);

// A press of `source`: Down, or Repeat when it already holds the key (the
// system repeats a held key). Every press reaches the game, as a repeat does.
SdlKeyEvent SdlPressInput(SdlHeldInputs* inputs, uint64_t source, GameKey key);
// A release: Up with the key when no other input holds it, else None.
SdlKeyEvent SdlReleaseInput(SdlHeldInputs* inputs, uint64_t source, GameKey* key);
// A gamepad went away: releases all it held; the keys that went up.
std::vector<GameKey> SdlReleaseGamepad(SdlHeldInputs* inputs, int32_t gamepad);

// The left stick, one axis at a time (0: x, 1: y; SDL's y grows downwards).
// A direction is entered past kStickEnter and left only below kStickLeave, so
// a stick resting near the edge does not chatter.
constexpr int kStickEnter = 16000;
constexpr int kStickLeave = 8000;
// -1, 0 or 1: the axis's direction after `value`, coming from `direction`.
int SdlStickDirection(int direction, int value);
// Moves the axis to `value`; fills up to two changes (an Up, then a Down when
// the stick flips across) and returns how many.
int SdlMoveStick(SdlHeldInputs* inputs, int32_t gamepad, int axis, int* direction, int value,
                 SdlKeyChange changes[2]);
