// How the page's keys and gamepads become the game's eight keys: keys.conf's
// names (SDL's, as on the desktop) turned into KeyboardEvent.code values and
// the Gamepad API's standard button numbers. Pure logic, tested under node.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_config.h"
#include "platform/platform.h"

// The KeyboardEvent.code of the key keys.conf calls `name` (any case:
// "Return" -> "Enter", "W" -> "KeyW", "Keypad 8" -> "Numpad8"); empty when
// the browser has no such key.
std::string WebKeyCodeNamed(const std::string& name);
// The standard-mapping button number of "pad:NAME" ("pad:a" -> 0,
// "pad:dpup" -> 12); -1 for any other name.
int WebButtonNamed(const std::string& name);
// Empty when the page can take the keys.conf input `name`, else why not: the
// KeyNameCheck keys.conf is read with in a browser.
std::string WebCheckInputName(const std::string& name);

// What a key means to the port.
enum class WebKeyRole : int { None, Game, ToggleFullscreen, Screenshot, Help };
struct WebKeyMeaning {
  WebKeyRole role = WebKeyRole::None;
  GameKey key = GameKey::Up;  // Game only
};
// keys.conf's bindings as the page's codes, in the order of the game keys
// (the first binding of a key or button wins).
struct WebInputTable {
  std::vector<std::pair<std::string, GameKey>> keys;  // KeyboardEvent.code
  std::vector<std::pair<int, GameKey>> buttons;       // standard button number
  std::vector<std::pair<std::string, GameKey>> helpKeys;  // the port's help key (the key unused)
  std::vector<std::pair<int, GameKey>> helpButtons;
};
WebInputTable WebBuildInputTable(const KeyBindings& bindings);
// F11 and Alt+Enter toggle fullscreen and F12 takes a screenshot, whatever
// the table says; other keys as the table binds them, a game key before the
// help key.
WebKeyMeaning WebMeaningOfKey(const std::string& code, bool alt, const WebInputTable& table);
// 1 and the key of standard button `button`, 0 when the table has none.
int WebGameKeyOfButton(int button, const WebInputTable& table, GameKey* key);
// Whether standard button `button` is the help key's and no game key's.
bool WebIsHelpButton(int button, const WebInputTable& table);

// The inputs holding a game key down (keys, buttons, stick directions): the
// key goes up when the last of them lets go.
struct WebHeldInputs {
  std::vector<std::pair<std::string, GameKey>> held;  // source, key
};
enum class WebKeyEvent : int { None, Down, Repeat, Up };
// A press of `source`: Down, or Repeat when it already holds its key.
WebKeyEvent WebPressInput(WebHeldInputs* inputs, const std::string& source, GameKey key);
// A release: Up and the key when no other input holds it, else None.
WebKeyEvent WebReleaseInput(WebHeldInputs* inputs, const std::string& source, GameKey* key);

// The left stick, one axis at a time (0: x, 1: y, growing downwards): a
// direction is entered past kWebStickEnter and left only below kWebStickLeave.
constexpr int kWebStickEnter = 16000;
constexpr int kWebStickLeave = 8000;
// -1, 0 or 1: the axis's direction after `value`, coming from `direction`.
int WebStickDirection(int direction, int value);
// The game key a stick direction (not 0) on `axis` stands for.
GameKey WebStickKey(int axis, int direction);
