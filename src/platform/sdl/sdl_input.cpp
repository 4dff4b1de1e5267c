/*
 * Looks up key and button names in SDL, gives raw codes a meaning, and tracks which physical
 * inputs hold which logical key. SdlBuildInputTable turns names into SDL's numbers once, and the
 * lookups then search that table from front to back. The second half works on the caller's
 * SdlHeldInputs: each press is stored under a packed source number, and a release must come with
 * the same number to find it. SdlMoveStick and SdlReleaseGamepad go through the same press and
 * release functions, so keyboard, buttons and stick can share a key.
 */
#include "platform/sdl/sdl_input.h"

#include "platform/sdl/sdl_library.h"

namespace {
const char kPadPrefix[] = "pad:";
constexpr size_t kPadPrefixLength = sizeof kPadPrefix - 1;

// A name shorter than the prefix compares unequal, so "pa" is taken as a keyboard name, while a
// bare "pad:" is a pad name with an empty button.
bool IsPadName(const std::string& name) { return name.compare(0, kPadPrefixLength, kPadPrefix) == 0; }

// The port's own keys: a game key bound to them would never be seen.
bool IsPortKey(SDL_Keycode keycode) { return keycode == SDLK_F11 || keycode == SDLK_F12; }

// Built on the first call and kept for the rest of the process, so the names SDL recognises at
// that moment decide what the defaults hold.
const SdlInputTable& DefaultTable() {
  static const SdlInputTable table = SdlBuildInputTable(DefaultKeyBindings());
  return table;
}

// A source: its kind in the top byte, the gamepad's instance id below it, the
// key, button or stick direction in the low 24 bits.
enum : uint64_t { kKeyboard = 1, kButton = 2, kStick = 3 };

// Button 3 of gamepad 1 becomes 2 << 56 | 1 << 24 | 3. The id goes through uint32_t first because
// a negative one would otherwise sign-extend over the kind byte.
uint64_t MakeSource(uint64_t kind, int32_t gamepad, uint32_t code) {
  return kind << 56 | static_cast<uint64_t>(static_cast<uint32_t>(gamepad)) << 24 | (code & 0xFFFFFF);
}

// Keyboard sources carry gamepad id 0, so the kind must be tested too, or removing gamepad 0 would
// release the keyboard's keys. Narrowing to 32 bits after the shift drops the kind from the id.
bool IsGamepadSource(uint64_t source, int32_t gamepad) {
  uint64_t kind = source >> 56;
  uint32_t id = static_cast<uint32_t>(source >> 24);
  return kind != kKeyboard && id == static_cast<uint32_t>(gamepad);
}

bool KeyHeld(const SdlHeldInputs& inputs, GameKey key) {
  for (const auto& entry : inputs.held) {
    if (entry.second == key) return true;
  }
  return false;
}

GameKey StickKey(int axis, int direction) {
  if (axis == 0) return direction < 0 ? GameKey::Left : GameKey::Right;
  return direction < 0 ? GameKey::Up : GameKey::Down;
}
}  // namespace

std::string SdlCheckInputName(const std::string& name) {
  // Sdl() hands out null function pointers until a load has succeeded, so this test has to come
  // before the calls below.
  if (!SdlLoad()) return "SDL 2 is not there to know '" + name + "'";
  if (IsPadName(name)) {
    if (Sdl().GameControllerGetButtonFromString(name.c_str() + kPadPrefixLength) != SDL_CONTROLLER_BUTTON_INVALID) {
      return {};
    }
    return "no gamepad button called '" + name.substr(kPadPrefixLength) + "'";
  }
  const SDL_Keycode keycode = Sdl().GetKeyFromName(name.c_str());
  if (keycode == SDLK_UNKNOWN) return "no key called '" + name + "'";
  if (IsPortKey(keycode)) return name + " is kept for fullscreen and screenshots";
  return {};
}

namespace {
// Adds the inputs `names` SDL knows to `keys` and `buttons`, each as `key`.
void AddInputs(const std::vector<std::string>& names, GameKey key, std::vector<SdlInputTable::Entry>* keys,
               std::vector<SdlInputTable::Entry>* buttons) {
  for (const std::string& name : names) {
    // An empty answer also means SDL is loaded, which the direct Sdl() calls below rely on.
    if (!SdlCheckInputName(name).empty()) continue;
    if (IsPadName(name)) {
      buttons->push_back({Sdl().GameControllerGetButtonFromString(name.c_str() + kPadPrefixLength), key});
    } else {
      keys->push_back({Sdl().GetKeyFromName(name.c_str()), key});
    }
  }
}

bool Listed(const std::vector<SdlInputTable::Entry>& entries, int32_t code) {
  for (const SdlInputTable::Entry& entry : entries) {
    if (entry.code == code) return true;
  }
  return false;
}
}  // namespace

SdlInputTable SdlBuildInputTable(const KeyBindings& bindings) {
  SdlInputTable table;
  // The lookups stop at the first match, so an input bound to two game keys goes to the one with
  // the lower number.
  for (int key = 0; key < kGameKeyCount; ++key) {
    AddInputs(bindings.names[key], static_cast<GameKey>(key), &table.keys, &table.buttons);
  }
  AddInputs(bindings.help, GameKey::Up, &table.helpKeys, &table.helpButtons);
  return table;
}

SdlKeyMeaning SdlMeaningOfKey(int32_t keycode, bool alt) { return SdlMeaningOfKey(keycode, alt, DefaultTable()); }

SdlKeyMeaning SdlMeaningOfKey(int32_t keycode, bool alt, const SdlInputTable& table) {
  SdlKeyMeaning meaning;
  // Return without Alt falls through to the table and can still be a game key.
  if (keycode == SDLK_F11 || (alt && (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER))) {
    meaning.role = SdlKeyRole::ToggleFullscreen;
    return meaning;
  }
  if (keycode == SDLK_F12) {
    meaning.role = SdlKeyRole::Screenshot;
    return meaning;
  }
  for (const SdlInputTable::Entry& entry : table.keys) {
    if (entry.code == keycode) {
      meaning.role = SdlKeyRole::Game;
      meaning.key = entry.key;
      return meaning;
    }
  }
  // Reached only when no game key matched, which is what lets a game binding win over help.
  if (Listed(table.helpKeys, keycode)) meaning.role = SdlKeyRole::Help;
  return meaning;
}

int SdlGameKeyOfButton(int button, GameKey* key) { return SdlGameKeyOfButton(button, key, DefaultTable()); }

// Leaves `*key` untouched when it returns 0.
int SdlGameKeyOfButton(int button, GameKey* key, const SdlInputTable& table) {
  for (const SdlInputTable::Entry& entry : table.buttons) {
    if (entry.code == button) {
      *key = entry.key;
      return 1;
    }
  }
  return 0;
}

bool SdlIsHelpButton(int button, const SdlInputTable& table) {
  return !Listed(table.buttons, button) && Listed(table.helpButtons, button);
}

int32_t SdlKeycodeNamed(const char* name) {
  const SdlLibrary* sdl = SdlLoad();
  return sdl ? sdl->GetKeyFromName(name) : SDLK_UNKNOWN;
}
int SdlButtonNamed(const char* name) {
  const SdlLibrary* sdl = SdlLoad();
  return sdl ? sdl->GameControllerGetButtonFromString(name) : SDL_CONTROLLER_BUTTON_INVALID;
}

uint64_t SdlKeyboardSource(int scancode) { return MakeSource(kKeyboard, 0, static_cast<uint32_t>(scancode)); }

uint64_t SdlButtonSource(int32_t gamepad, int button) {
  return MakeSource(kButton, gamepad, static_cast<uint32_t>(button));
}

// Gives each stick direction its own code: left 0, right 1, up 2, down 3. The two ends of an axis
// are thus separate sources, held and released independently.
uint64_t SdlStickSource(int32_t gamepad, int axis, int direction) {
  return MakeSource(kStick, gamepad, static_cast<uint32_t>(axis * 2 + (direction > 0 ? 1 : 0)));
}

// Keeps at most one entry per source. A repeat leaves the stored key as it was, whatever `key`
// says, and a new source reports Down even if another one already holds that key.
SdlKeyEvent SdlPressInput(SdlHeldInputs* inputs, uint64_t source, GameKey key) {
  for (const auto& entry : inputs->held) {
    if (entry.first == source) return SdlKeyEvent::Repeat;
  }
  inputs->held.emplace_back(source, key);
  return SdlKeyEvent::Down;
}

SdlKeyEvent SdlReleaseInput(SdlHeldInputs* inputs, uint64_t source, GameKey* key) {
  for (size_t i = 0; i < inputs->held.size(); ++i) {
    if (inputs->held[i].first != source) continue;
    // The key comes from the stored press, so the one that went down is the one that goes up.
    GameKey released = inputs->held[i].second;
    inputs->held.erase(inputs->held.begin() + static_cast<std::ptrdiff_t>(i));
    // The entry has to be erased before this search, or it would count as still holding its own
    // key.
    if (KeyHeld(*inputs, released)) return SdlKeyEvent::None;
    *key = released;
    return SdlKeyEvent::Up;
  }
  return SdlKeyEvent::None;
}

std::vector<GameKey> SdlReleaseGamepad(SdlHeldInputs* inputs, int32_t gamepad) {
  std::vector<GameKey> released;
  // The index stays put after a release, because the erase moves the next entry into its place.
  // Keys that another input still holds are released here but left out of the result.
  for (size_t i = 0; i < inputs->held.size();) {
    if (!IsGamepadSource(inputs->held[i].first, gamepad)) {
      ++i;
      continue;
    }
    GameKey key;
    if (SdlReleaseInput(inputs, inputs->held[i].first, &key) == SdlKeyEvent::Up) released.push_back(key);
  }
  return released;
}

// Between the two thresholds the old direction decides. From 0, a value of 12000 stays 0 and 16000
// gives 1; back at 12000 it is still 1, and 7999 returns it to 0.
int SdlStickDirection(int direction, int value) {
  if (value >= kStickEnter) return 1;
  if (value <= -kStickEnter) return -1;
  if (direction > 0 && value >= kStickLeave) return 1;
  if (direction < 0 && value <= -kStickLeave) return -1;
  return 0;
}

int SdlMoveStick(SdlHeldInputs* inputs, int32_t gamepad, int axis, int* direction, int value,
                 SdlKeyChange changes[2]) {
  int next = SdlStickDirection(*direction, value);
  if (next == *direction) return 0;
  int count = 0;
  if (*direction != 0) {
    GameKey key;
    // Releases under the old direction's source before the new one is pressed. If another input
    // still holds that key, no Up is recorded and a following Down takes the first slot.
    if (SdlReleaseInput(inputs, SdlStickSource(gamepad, axis, *direction), &key) == SdlKeyEvent::Up) {
      changes[count++] = {SdlKeyEvent::Up, key};
    }
  }
  if (next != 0) {
    GameKey key = StickKey(axis, next);
    changes[count++] = {SdlPressInput(inputs, SdlStickSource(gamepad, axis, next), key), key};
  }
  *direction = next;
  return count;
}
