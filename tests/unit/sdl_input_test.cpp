/*
 * Checks how keyboard keys, gamepad buttons and stick movements become game keys. Names are first
 * turned into SDL codes, then looked up in the default table or in one built from a KeyBindings.
 * Presses and releases go through SdlHeldInputs, which remembers each physical input by a source
 * number, so that several inputs can hold one game key and it goes up with the last of them. The
 * stick feeds the same store, and the caller keeps its direction between calls. Steps within a
 * test therefore build on each other and cannot be reordered freely.
 */
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

namespace {
struct KeyCase {
  const char* name;  // as SDL names the key
  bool alt;
  SdlKeyRole role;
  // Compared only when role is Game; the other rows carry Up as a filler.
  GameKey key;
};

// Alt matters only for some keys: with Return or Keypad Enter it switches fullscreen, while Space
// with Alt is still START.
TEST(SdlInput, KeyboardKeysMapToGameAndPortKeys) {
  const KeyCase cases[] = {
      {"Up", false, SdlKeyRole::Game, GameKey::Up},
      {"W", false, SdlKeyRole::Game, GameKey::Up},
      {"Down", false, SdlKeyRole::Game, GameKey::Down},
      {"S", false, SdlKeyRole::Game, GameKey::Down},
      {"Left", false, SdlKeyRole::Game, GameKey::Left},
      {"A", false, SdlKeyRole::Game, GameKey::Left},
      {"Right", false, SdlKeyRole::Game, GameKey::Right},
      {"D", false, SdlKeyRole::Game, GameKey::Right},
      {"Return", false, SdlKeyRole::Game, GameKey::Start},
      {"Keypad Enter", false, SdlKeyRole::Game, GameKey::Start},
      {"Space", false, SdlKeyRole::Game, GameKey::Start},
      {"Space", true, SdlKeyRole::Game, GameKey::Start},
      {"F1", false, SdlKeyRole::Game, GameKey::A},
      {"Z", false, SdlKeyRole::Game, GameKey::A},
      {"Backspace", false, SdlKeyRole::Game, GameKey::A},
      {"F2", false, SdlKeyRole::Game, GameKey::B},
      {"X", false, SdlKeyRole::Game, GameKey::B},
      {"Tab", false, SdlKeyRole::Game, GameKey::B},
      {"Escape", false, SdlKeyRole::Game, GameKey::C},
      {"P", false, SdlKeyRole::Game, GameKey::C},
      {"F11", false, SdlKeyRole::ToggleFullscreen, GameKey::Up},
      {"Return", true, SdlKeyRole::ToggleFullscreen, GameKey::Up},
      {"Keypad Enter", true, SdlKeyRole::ToggleFullscreen, GameKey::Up},
      {"F12", false, SdlKeyRole::Screenshot, GameKey::Up},
      {"H", false, SdlKeyRole::Help, GameKey::Up},
      {"Q", false, SdlKeyRole::None, GameKey::Up},
      {"1", false, SdlKeyRole::None, GameKey::Up},
      {"Left Shift", false, SdlKeyRole::None, GameKey::Up},
  };
  for (const KeyCase& c : cases) {
    int32_t keycode = SdlKeycodeNamed(c.name);
    // SDL gives 0 for a name it does not know. Without this stop a misspelt name could pass as one
    // of the rows that expect no role.
    ASSERT_NE(keycode, 0) << c.name;
    SdlKeyMeaning meaning = SdlMeaningOfKey(keycode, c.alt);
    EXPECT_EQ(meaning.role, c.role) << c.name << (c.alt ? " with Alt" : "");
    if (c.role == SdlKeyRole::Game) {
      EXPECT_EQ(meaning.key, c.key) << c.name;
    }
  }
}

TEST(SdlInput, GamepadButtonsMapToGameKeys) {
  const struct {
    const char* name;
    // What SdlGameKeyOfButton returns: 1 if the button has a game key, 0 if not. The key is
    // compared only for 1.
    int used;
    GameKey key;
  } cases[] = {
      {"dpup", 1, GameKey::Up},           {"dpdown", 1, GameKey::Down},
      {"dpleft", 1, GameKey::Left},       {"dpright", 1, GameKey::Right},
      {"a", 1, GameKey::Start},           {"b", 1, GameKey::A},
      {"leftshoulder", 1, GameKey::A},    {"y", 1, GameKey::B},
      {"rightshoulder", 1, GameKey::B},   {"start", 1, GameKey::C},
      {"back", 1, GameKey::C},            {"x", 0, GameKey::Up},
      {"guide", 0, GameKey::Up},          {"leftstick", 0, GameKey::Up},
  };
  for (const auto& c : cases) {
    int button = SdlButtonNamed(c.name);
    // Button numbers start at 0, so 0 is a good answer here and only a negative one means an
    // unknown name, unlike the keycodes above.
    ASSERT_GE(button, 0) << c.name;
    GameKey key = GameKey::Up;
    EXPECT_EQ(SdlGameKeyOfButton(button, &key), c.used) << c.name;
    if (c.used) {
      EXPECT_EQ(key, c.key) << c.name;
    }
  }
}

// Three inputs hold Left at once. The same input pressed again is a Repeat, but a second input on
// a key already held reports Down again. On release only the last holder reports Up.
TEST(SdlInput, KeyGoesUpOnlyWhenItsLastInputIsReleased) {
  SdlHeldInputs inputs;
  const uint64_t arrow = SdlKeyboardSource(80), letter = SdlKeyboardSource(4), dpad = SdlButtonSource(3, 13);
  EXPECT_EQ(SdlPressInput(&inputs, arrow, GameKey::Left), SdlKeyEvent::Down);
  EXPECT_EQ(SdlPressInput(&inputs, arrow, GameKey::Left), SdlKeyEvent::Repeat);
  EXPECT_EQ(SdlPressInput(&inputs, letter, GameKey::Left), SdlKeyEvent::Down);
  EXPECT_EQ(SdlPressInput(&inputs, dpad, GameKey::Left), SdlKeyEvent::Down);

  // Starts as a key that none of the inputs is bound to, so the later check shows that a release
  // reporting None leaves it alone.
  GameKey key = GameKey::Start;
  EXPECT_EQ(SdlReleaseInput(&inputs, arrow, &key), SdlKeyEvent::None);
  EXPECT_EQ(SdlReleaseInput(&inputs, arrow, &key), SdlKeyEvent::None);  // already released
  EXPECT_EQ(SdlReleaseInput(&inputs, dpad, &key), SdlKeyEvent::None);
  EXPECT_EQ(key, GameKey::Start);
  // The letter is the last of the three still held, so this is the release that lets Left go and
  // fills in the key.
  EXPECT_EQ(SdlReleaseInput(&inputs, letter, &key), SdlKeyEvent::Up);
  EXPECT_EQ(key, GameKey::Left);
  EXPECT_TRUE(inputs.held.empty());
}

TEST(SdlInput, ReleasingOnePadLeavesOtherInputsHeld) {
  SdlHeldInputs inputs;
  const int32_t pad = 7, otherPad = 8;
  SdlPressInput(&inputs, SdlButtonSource(pad, 0), GameKey::Start);
  SdlPressInput(&inputs, SdlStickSource(pad, 0, -1), GameKey::Left);
  // Held for two reasons: it shows that keyboard and gamepad sources with the same number stay
  // apart, and it keeps Left down when the pad goes.
  SdlPressInput(&inputs, SdlKeyboardSource(pad), GameKey::Left);  // scancode equal to the pad's id
  SdlPressInput(&inputs, SdlButtonSource(otherPad, 1), GameKey::A);

  std::vector<GameKey> released = SdlReleaseGamepad(&inputs, pad);
  // Left is missing from the list because the keyboard still holds it, although the pad's stick
  // was released as well.
  EXPECT_EQ(released, std::vector<GameKey>{GameKey::Start});
  // What remains is the keyboard's Left and the other pad's A.
  EXPECT_EQ(inputs.held.size(), 2u);

  GameKey key;
  EXPECT_EQ(SdlReleaseInput(&inputs, SdlKeyboardSource(pad), &key), SdlKeyEvent::Up);
  EXPECT_EQ(key, GameKey::Left);
  EXPECT_EQ(SdlReleaseGamepad(&inputs, otherPad), std::vector<GameKey>{GameKey::A});
}

// A direction begins at kStickEnter and ends only below kStickLeave, so a stick trembling between
// the two does not flicker. That is why kStickEnter - 1 changes nothing after a release, while
// kStickLeave keeps a direction already taken.
TEST(SdlInput, StickEntersAndLeavesDirectionsWithHysteresis) {
  const struct {
    int axis;
    int value;
    // In the order reported. When the stick jumps from one side to the other, the old key goes up
    // before the new one goes down, so the two are not held together. On axis 1 negative values
    // are up.
    std::vector<std::pair<SdlKeyEvent, GameKey>> changes;
  } steps[] = {
      {0, 3000, {}},
      {0, kStickEnter - 1, {}},
      {0, kStickEnter, {{SdlKeyEvent::Down, GameKey::Right}}},
      {0, 32767, {}},
      {0, kStickLeave, {}},  // still inside the band: stays right
      {0, kStickLeave - 1, {{SdlKeyEvent::Up, GameKey::Right}}},
      {0, kStickEnter - 1, {}},
      {0, -32768, {{SdlKeyEvent::Down, GameKey::Left}}},
      {0, 20000, {{SdlKeyEvent::Up, GameKey::Left}, {SdlKeyEvent::Down, GameKey::Right}}},
      {1, -20000, {{SdlKeyEvent::Down, GameKey::Up}}},
      {1, 20000, {{SdlKeyEvent::Up, GameKey::Up}, {SdlKeyEvent::Down, GameKey::Down}}},
      {1, 0, {{SdlKeyEvent::Up, GameKey::Down}}},
      {0, 0, {{SdlKeyEvent::Up, GameKey::Right}}},
  };
  SdlHeldInputs inputs;
  // One for each axis, 0 at rest. They must outlive the steps, since what a value means depends on
  // the direction held before it: Right stays down on axis 0 while axis 1 moves.
  int direction[2] = {0, 0};
  int index = 0;
  for (const auto& step : steps) {
    // Two slots are enough for one move: the old direction's Up and the new one's Down. Going from
    // -32768 to 20000 uses both.
    SdlKeyChange changes[2];
    int count = SdlMoveStick(&inputs, 1, step.axis, &direction[step.axis], step.value, changes);
    std::vector<std::pair<SdlKeyEvent, GameKey>> got;
    // Reads just the entries counted by the return value, as the rest of the array is not set.
    for (int i = 0; i < count; ++i) got.emplace_back(changes[i].event, changes[i].key);
    EXPECT_EQ(got, step.changes) << "step " << index;
    ++index;
  }
  EXPECT_TRUE(inputs.held.empty());
}

TEST(SdlInput, StickDoesNotReleaseADirectionTheDpadHolds) {
  SdlHeldInputs inputs;
  int direction = 0;
  SdlKeyChange changes[2];
  EXPECT_EQ(SdlPressInput(&inputs, SdlButtonSource(1, 14), GameKey::Left), SdlKeyEvent::Down);
  ASSERT_EQ(SdlMoveStick(&inputs, 1, 0, &direction, -30000, changes), 1);
  EXPECT_EQ(changes[0].event, SdlKeyEvent::Down);
  // The stick's own hold ends and its direction returns to 0, but no change is reported because
  // the D-pad still holds Left.
  EXPECT_EQ(SdlMoveStick(&inputs, 1, 0, &direction, 0, changes), 0);
  EXPECT_EQ(direction, 0);
}
}  // namespace

namespace {
// An accepted name gives an empty message. Gamepad buttons carry the prefix pad:, and the prefix
// alone is refused. F11 and F12 are real SDL keys but cannot be bound, as they stay with
// fullscreen and screenshot.
TEST(SdlInput, KeysConfNamesAreCheckedAgainstSdl) {
  for (const char* good : {"Up", "W", "Return", "Space", "F1", "Backspace", "Escape", "Keypad Enter", "pad:a",
                           "pad:dpup", "pad:leftshoulder"}) {
    EXPECT_EQ(SdlCheckInputName(good), "") << good;
  }
  for (const char* bad : {"Nokey", "pad:nobutton", "pad:", "F11", "F12"}) {
    EXPECT_NE(SdlCheckInputName(bad), "") << bad;
  }
}

TEST(SdlInput, ARemappedTableReachesTheGame) {
  KeyBindings bindings = DefaultKeyBindings();
  // A new list replaces the key's defaults and does not add to them, so Return, Space and the
  // pad's a button stop being START. Keys whose list is not touched, such as Down, keep their
  // defaults.
  bindings.names[static_cast<int>(GameKey::Start)] = {"K", "pad:x"};
  bindings.names[static_cast<int>(GameKey::Up)] = {"Keypad 8", "Nokey"};  // the unknown name is left out
  // A game key wins over help when both claim an input, so of these four only Q and leftstick open
  // the help. H loses it because the default help list is replaced too.
  bindings.help = {"Q", "K", "pad:x", "pad:leftstick"};  // K and pad:x stay START's
  const SdlInputTable table = SdlBuildInputTable(bindings);

  const struct {
    const char* name;
    SdlKeyRole role;
    GameKey key;
  } keys[] = {
      {"K", SdlKeyRole::Game, GameKey::Start},      {"Keypad 8", SdlKeyRole::Game, GameKey::Up},
      {"Return", SdlKeyRole::None, GameKey::Up},    {"Space", SdlKeyRole::None, GameKey::Up},
      {"Up", SdlKeyRole::None, GameKey::Up},        {"Down", SdlKeyRole::Game, GameKey::Down},
      {"F11", SdlKeyRole::ToggleFullscreen, GameKey::Up}, {"F12", SdlKeyRole::Screenshot, GameKey::Up},
      {"Q", SdlKeyRole::Help, GameKey::Up},         {"H", SdlKeyRole::None, GameKey::Up},
  };
  for (const auto& c : keys) {
    // With the table as an extra argument the lookup uses it; the calls without one use the
    // default table.
    const SdlKeyMeaning meaning = SdlMeaningOfKey(SdlKeycodeNamed(c.name), false, table);
    EXPECT_EQ(meaning.role, c.role) << c.name;
    if (c.role == SdlKeyRole::Game) {
      EXPECT_EQ(meaning.key, c.key) << c.name;
    }
  }
  GameKey key = GameKey::Up;
  EXPECT_EQ(SdlGameKeyOfButton(SdlButtonNamed("x"), &key, table), 1);
  EXPECT_EQ(key, GameKey::Start);
  // Button a belonged to START by default and nothing else claims it now, so it has no game key.
  EXPECT_EQ(SdlGameKeyOfButton(SdlButtonNamed("a"), &key, table), 0);
  EXPECT_EQ(SdlGameKeyOfButton(SdlButtonNamed("b"), &key, table), 1);  // A kept its defaults
  EXPECT_EQ(key, GameKey::A);
  EXPECT_TRUE(SdlIsHelpButton(SdlButtonNamed("leftstick"), table));
  // The x button is in the help list as well, but START has it, so it must not count as a help
  // button too.
  EXPECT_FALSE(SdlIsHelpButton(SdlButtonNamed("x"), table));
  EXPECT_FALSE(SdlIsHelpButton(SdlButtonNamed("a"), table));
  // The default table is untouched by another one.
  EXPECT_EQ(SdlMeaningOfKey(SdlKeycodeNamed("Return"), false).key, GameKey::Start);
}
}  // namespace
