// The page's keys and gamepads as the game's keys: keys.conf's names turned
// into KeyboardEvent.code values and standard gamepad buttons.
#include "platform/web/web_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(WebInput, KeysConfNamesBecomeTheBrowsersKeyCodes) {
  // Lower-case "right" and "z" are found as well as capitalised names, and an unknown,
  // out-of-range or empty name gives "" rather than a near match: "Keypad 8" is a key, "Keypad 10"
  // is not.
  const struct {
    const char* name;
    const char* code;  // "" : no such key in a browser
  } cases[] = {
      {"Up", "ArrowUp"},          {"right", "ArrowRight"}, {"W", "KeyW"},         {"z", "KeyZ"},
      {"7", "Digit7"},            {"Return", "Enter"},     {"Keypad Enter", "NumpadEnter"},
      {"Keypad 8", "Numpad8"},    {"Space", "Space"},      {"Backspace", "Backspace"},
      {"F1", "F1"},               {"F10", "F10"},          {"Left Shift", "ShiftLeft"},
      {";", "Semicolon"},         {"F13", ""},             {"Keypad 10", ""},
      {"Nothing", ""},            {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WebKeyCodeNamed(c.name), c.code) << c.name;
}

TEST(WebInput, PadNamesBecomeStandardButtonsAndThePortsKeysStayTheirs) {
  EXPECT_EQ(WebButtonNamed("pad:a"), 0);
  EXPECT_EQ(WebButtonNamed("pad:y"), 3);
  EXPECT_EQ(WebButtonNamed("pad:leftshoulder"), 4);
  EXPECT_EQ(WebButtonNamed("pad:start"), 9);
  EXPECT_EQ(WebButtonNamed("pad:dpright"), 15);
  // Failure has to be -1, because 0 is a real button (pad:a). A bare "a" without the "pad:" prefix
  // fails too.
  EXPECT_EQ(WebButtonNamed("pad:trigger"), -1);
  EXPECT_EQ(WebButtonNamed("a"), -1);
  // An empty result means the name is accepted; for a refusal only the presence of some text is
  // checked, not its wording.
  EXPECT_EQ(WebCheckInputName("pad:b"), "");
  EXPECT_NE(WebCheckInputName("pad:nope"), "");
  EXPECT_NE(WebCheckInputName("F12"), "");  // the screenshot's
  EXPECT_NE(WebCheckInputName("Nothing"), "");
}

TEST(WebInput, TheDefaultTableGivesTheKeyTablesMeanings) {
  const WebInputTable table = WebBuildInputTable(DefaultKeyBindings());
  const struct {
    const char* code;
    // Whether Alt is held: Enter alone is Start, with Alt it toggles fullscreen.
    bool alt;
    WebKeyRole role;
    GameKey key;
  } cases[] = {
      {"ArrowUp", false, WebKeyRole::Game, GameKey::Up},     {"KeyS", false, WebKeyRole::Game, GameKey::Down},
      {"Enter", false, WebKeyRole::Game, GameKey::Start},    {"Space", false, WebKeyRole::Game, GameKey::Start},
      {"Tab", false, WebKeyRole::Game, GameKey::B},          {"Escape", false, WebKeyRole::Game, GameKey::C},
      {"Backspace", false, WebKeyRole::Game, GameKey::A},    {"Enter", true, WebKeyRole::ToggleFullscreen, GameKey::Up},
      {"F11", false, WebKeyRole::ToggleFullscreen, GameKey::Up}, {"F12", false, WebKeyRole::Screenshot, GameKey::Up},
      {"KeyH", false, WebKeyRole::Help, GameKey::Up},        {"KeyQ", false, WebKeyRole::None, GameKey::Up},
  };
  for (const auto& c : cases) {
    const WebKeyMeaning meaning = WebMeaningOfKey(c.code, c.alt, table);
    EXPECT_EQ(meaning.role, c.role) << c.code;
    // The key counts only for the Game role; the Up in the other rows is filler and is not
    // compared.
    if (c.role == WebKeyRole::Game) EXPECT_EQ(meaning.key, c.key) << c.code;
  }
  // Starts as a key other than the expected Start, so a call that returned 1 without writing the
  // key would fail.
  GameKey key = GameKey::Up;
  ASSERT_EQ(WebGameKeyOfButton(0, table, &key), 1);  // south
  EXPECT_EQ(key, GameKey::Start);
  ASSERT_EQ(WebGameKeyOfButton(4, table, &key), 1);  // left shoulder
  EXPECT_EQ(key, GameKey::A);
  EXPECT_EQ(WebGameKeyOfButton(6, table, &key), 0);  // a trigger: unbound
}

// A key held by two inputs goes up when the last of them lets go.
TEST(WebInput, AKeyHeldTwiceGoesUpWithItsLastInput) {
  WebHeldInputs held;
  // Starts as Start so that the last check proves the release wrote Up. A release passes only the
  // input's name, so the key must come from what the press recorded.
  GameKey key = GameKey::Start;
  EXPECT_EQ(WebPressInput(&held, "key:ArrowUp", GameKey::Up), WebKeyEvent::Down);
  EXPECT_EQ(WebPressInput(&held, "pad0:12", GameKey::Up), WebKeyEvent::Repeat);
  EXPECT_EQ(WebReleaseInput(&held, "key:ArrowUp", &key), WebKeyEvent::None);
  // A repeated release must not use up the pad's hold: a bare count of presses would reach zero
  // here and send Up too early.
  EXPECT_EQ(WebReleaseInput(&held, "key:ArrowUp", &key), WebKeyEvent::None);  // not held any more
  EXPECT_EQ(WebReleaseInput(&held, "pad0:12", &key), WebKeyEvent::Up);
  EXPECT_EQ(key, GameKey::Up);
}

TEST(WebInput, TheStickEntersADirectionFarAndLeavesItNear) {
  const struct {
    // The gap between the two thresholds stops flicker: 8000 keeps a direction already entered,
    // while even 15999 does not enter one from the centre. A full swing from 1 to -16000 gives -1
    // at once, without a stop at 0.
    int from, value, to;
  } cases[] = {
      {0, 15999, 0}, {0, 16000, 1}, {0, -16000, -1}, {1, 8000, 1},   {1, 7999, 0},
      {-1, -8000, -1}, {-1, -7999, 0}, {1, -16000, -1}, {-1, 20000, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(WebStickDirection(c.from, c.value), c.to) << c.from << " " << c.value;
  // Arguments are the axis, 0 across and 1 down the screen, then the direction; positive on axis 1
  // is Down.
  EXPECT_EQ(WebStickKey(0, -1), GameKey::Left);
  EXPECT_EQ(WebStickKey(1, 1), GameKey::Down);
}
}  // namespace
