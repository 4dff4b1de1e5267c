/*
 * Turns the input names of the key configuration into browser key codes and gamepad button
 * numbers, and later turns input from the page into game keys. WebBuildInputTable runs first, and
 * the lookups for keys and buttons read its table. Presses and releases go through a shared list
 * of held sources, so a game key bound to several inputs goes up only with the last of them.
 */
#include "platform/web/web_input.h"

#include <algorithm>
#include <cctype>

namespace {
std::string Lower(std::string text) {
  // The cast matters: tolower is undefined for a negative char, which a byte of UTF-8 text can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct NamedCode {
  const char* name;  // as keys.conf writes it, lower case
  const char* code;  // KeyboardEvent.code
};
// The keys whose names are not built from their letter, digit or number.
const NamedCode kNamedKeys[] = {
    {"up", "ArrowUp"}, {"down", "ArrowDown"}, {"left", "ArrowLeft"}, {"right", "ArrowRight"},
    {"return", "Enter"}, {"keypad enter", "NumpadEnter"}, {"space", "Space"}, {"backspace", "Backspace"},
    {"tab", "Tab"}, {"escape", "Escape"}, {"insert", "Insert"}, {"delete", "Delete"}, {"home", "Home"},
    {"end", "End"}, {"pageup", "PageUp"}, {"pagedown", "PageDown"}, {"left shift", "ShiftLeft"},
    {"right shift", "ShiftRight"}, {"left ctrl", "ControlLeft"}, {"right ctrl", "ControlRight"},
    {"left alt", "AltLeft"}, {"right alt", "AltRight"}, {"keypad +", "NumpadAdd"},
    {"keypad -", "NumpadSubtract"}, {"keypad *", "NumpadMultiply"}, {"keypad /", "NumpadDivide"},
    {"keypad .", "NumpadDecimal"}, {",", "Comma"}, {".", "Period"}, {"/", "Slash"}, {";", "Semicolon"},
    {"'", "Quote"}, {"[", "BracketLeft"}, {"]", "BracketRight"}, {"\\", "Backslash"}, {"-", "Minus"},
    {"=", "Equal"}, {"`", "Backquote"}, {"f11", "F11"}, {"f12", "F12"},
};

// SDL's gamepad button names in the Gamepad API's standard order.
const char* const kButtonNames[] = {"a", "b", "x", "y", "leftshoulder", "rightshoulder", nullptr, nullptr,
                                    "back", "start", "leftstick", "rightstick", "dpup", "dpdown", "dpleft",
                                    "dpright", "guide"};
// An entry's index is its button number, so the null entries must stay: they keep "back" at 8 and
// "dpup" at 12.
constexpr int kButtonCount = sizeof kButtonNames / sizeof kButtonNames[0];

const char kPadPrefix[] = "pad:";
constexpr size_t kPadPrefixLength = sizeof kPadPrefix - 1;

bool IsPortCode(const std::string& code) { return code == "F11" || code == "F12"; }
}  // namespace

// Case is ignored: "a" and "A" both give "KeyA", and "5" gives "Digit5". An unknown name gives an
// empty string.
std::string WebKeyCodeNamed(const std::string& name) {
  const std::string lower = Lower(name);
  for (const NamedCode& key : kNamedKeys) {
    if (lower == key.name) return key.code;
  }
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
    return std::string("Key") + static_cast<char>(std::toupper(static_cast<unsigned char>(lower[0])));
  }
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') return "Digit" + lower;
  // "keypad 7" is eight characters long and becomes "Numpad7".
  if (lower.size() == 8 && lower.compare(0, 7, "keypad ") == 0 && lower[7] >= '0' && lower[7] <= '9') {
    return std::string("Numpad") + lower[7];
  }
  // F1 ... F10; F11 and F12 are named above.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' &&
      std::all_of(lower.begin() + 1, lower.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // At most two digits get here, so stoi cannot overflow. "f5" gives "F5", while "f0" and "f13"
    // fall through to the empty result.
    const int number = std::stoi(lower.substr(1));
    if (number >= 1 && number <= 10) return "F" + std::to_string(number);
  }
  return {};
}

int WebButtonNamed(const std::string& name) {
  // The prefix must be in lower case, but the button name may be in either: "pad:A" gives 0,
  // "PAD:a" gives -1.
  if (name.compare(0, kPadPrefixLength, kPadPrefix) != 0) return -1;
  const std::string button = Lower(name.substr(kPadPrefixLength));
  for (int i = 0; i < kButtonCount; ++i) {
    if (kButtonNames[i] && button == kButtonNames[i]) return i;
  }
  return -1;
}

// Returns the complaint about a name, or an empty string when it can be bound.
std::string WebCheckInputName(const std::string& name) {
  if (name.compare(0, kPadPrefixLength, kPadPrefix) == 0) {
    if (WebButtonNamed(name) >= 0) return {};
    return "no gamepad button called '" + name.substr(kPadPrefixLength) + "'";
  }
  const std::string code = WebKeyCodeNamed(name);
  if (code.empty()) return "no key called '" + name + "'";
  if (IsPortCode(code)) return name + " is kept for fullscreen and screenshots";
  return {};
}

namespace {
// The inputs `names` the page can take, as key codes or buttons standing for `key`.
void AddInputs(const std::vector<std::string>& names, GameKey key, std::vector<std::pair<std::string, GameKey>>* keys,
               std::vector<std::pair<int, GameKey>>* buttons) {
  for (const std::string& name : names) {
    // A bad name is dropped and the rest still count. Past this check, a name that is no button
    // has a key code.
    if (!WebCheckInputName(name).empty()) continue;
    const int button = WebButtonNamed(name);
    if (button >= 0) {
      buttons->emplace_back(button, key);
    } else {
      keys->emplace_back(WebKeyCodeNamed(name), key);
    }
  }
}

template <typename Code>
bool Listed(const std::vector<std::pair<Code, GameKey>>& entries, const Code& code) {
  return std::any_of(entries.begin(), entries.end(), [&code](const auto& entry) { return entry.first == code; });
}
}  // namespace

WebInputTable WebBuildInputTable(const KeyBindings& bindings) {
  WebInputTable table;
  for (int key = 0; key < kGameKeyCount; ++key) {
    AddInputs(bindings.names[key], static_cast<GameKey>(key), &table.keys, &table.buttons);
  }
  // The Up here only fills the pair: the help lists are searched by code or button alone.
  AddInputs(bindings.help, GameKey::Up, &table.helpKeys, &table.helpButtons);
  return table;
}

WebKeyMeaning WebMeaningOfKey(const std::string& code, bool alt, const WebInputTable& table) {
  WebKeyMeaning meaning;
  // Tested before the bindings, so Alt+Enter toggles fullscreen even when Enter is a game key;
  // Enter without Alt goes on to the table.
  if (code == "F11" || (alt && (code == "Enter" || code == "NumpadEnter"))) {
    meaning.role = WebKeyRole::ToggleFullscreen;
    return meaning;
  }
  if (code == "F12") {
    meaning.role = WebKeyRole::Screenshot;
    return meaning;
  }
  // The first match wins. The table is filled in GameKey order, so a code bound to two game keys
  // means the lower one, and a game key comes before help.
  for (const auto& [bound, key] : table.keys) {
    if (bound != code) continue;
    meaning.role = WebKeyRole::Game;
    meaning.key = key;
    return meaning;
  }
  if (Listed(table.helpKeys, code)) meaning.role = WebKeyRole::Help;
  return meaning;
}

// Returns 0 and leaves `key` untouched when the button is not bound to a game key.
int WebGameKeyOfButton(int button, const WebInputTable& table, GameKey* key) {
  for (const auto& [bound, bound_key] : table.buttons) {
    if (bound != button) continue;
    *key = bound_key;
    return 1;
  }
  return 0;
}

bool WebIsHelpButton(int button, const WebInputTable& table) {
  // A button bound to both a game key and help counts as the game key, as with the keyboard.
  return !Listed(table.buttons, button) && Listed(table.helpButtons, button);
}

WebKeyEvent WebPressInput(WebHeldInputs* inputs, const std::string& source, GameKey key) {
  // Looked up before the new entry goes in, or every press would seem a repeat. With one key bound
  // to an arrow and a pad button, pressing both gives Down, then Repeat.
  const bool held = std::any_of(inputs->held.begin(), inputs->held.end(),
                                [key](const auto& entry) { return entry.second == key; });
  const bool again = std::any_of(inputs->held.begin(), inputs->held.end(),
                                 [&source](const auto& entry) { return entry.first == source; });
  // A source is listed once however often it repeats, so a single release clears it.
  if (!again) inputs->held.emplace_back(source, key);
  return held ? WebKeyEvent::Repeat : WebKeyEvent::Down;
}

// The key comes from the list, as it was at the press. With two sources holding one key, the first
// release gives None and the second Up; `key` is written only for Up.
WebKeyEvent WebReleaseInput(WebHeldInputs* inputs, const std::string& source, GameKey* key) {
  auto found = std::find_if(inputs->held.begin(), inputs->held.end(),
                            [&source](const auto& entry) { return entry.first == source; });
  if (found == inputs->held.end()) return WebKeyEvent::None;
  // Copied first, because erase invalidates the iterator.
  const GameKey released = found->second;
  inputs->held.erase(found);
  const bool still = std::any_of(inputs->held.begin(), inputs->held.end(),
                                 [released](const auto& entry) { return entry.second == released; });
  if (still) return WebKeyEvent::None;
  *key = released;
  return WebKeyEvent::Up;
}

// A stick already leaning is measured against kWebStickLeave, any other against kWebStickEnter, so
// a lower leave value keeps the direction steady while the stick wavers between the two. A hard
// swing can go from -1 straight to 1.
int WebStickDirection(int direction, int value) {
  if (direction < 0 && value <= -kWebStickLeave) return -1;
  if (direction > 0 && value >= kWebStickLeave) return 1;
  return value >= kWebStickEnter ? 1 : value <= -kWebStickEnter ? -1 : 0;
}

// `direction` must not be 0, which would count as Right or Down; TakeAxis asks only for a leaning
// stick.
GameKey WebStickKey(int axis, int direction) {
  if (axis == 0) return direction < 0 ? GameKey::Left : GameKey::Right;
  return direction < 0 ? GameKey::Up : GameKey::Down;
}
