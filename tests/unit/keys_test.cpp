/*
 * Checks how key events become the answers the game polls for. HandleKeyDown and HandleKeyUp set
 * flags in the global KeyState, and the query functions read them: a held direction can be read
 * again and again, while a press or a release is used up by the query that reports it. Tests clear
 * KeyState first, because flags nobody has read would carry over.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/keys.h"

namespace {
struct Event {
  bool down;
  GameKey key;
};
// Calling the query several times tells the kinds of flag apart: {1, 0} is used up by reading, {1,
// 1} is not.
struct KeyCase {
  const char* what;
  std::vector<Event> events;
  int (*query)();
  std::vector<int> answers;  // successive answers of the query
};

// GoogleTest finds this by overload and prints the case's name instead of its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

// No query runs between the events, so they act like several arriving before the game next looks
// at its keys.
void Replay(const std::vector<Event>& events) {
  for (const Event& event : events) {
    if (event.down) HandleKeyDown(event.key); else HandleKeyUp(event.key);
  }
}

class KeyQueries : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyQueries, AnswerAsTheFlagsSay) {
  KeyState = {};
  const KeyCase& c = GetParam();
  Replay(c.events);
  for (size_t i = 0; i < c.answers.size(); ++i) {
    EXPECT_EQ(c.query(), c.answers[i]) << c.what << ", answer " << i;
  }
}

const Event kADown{true, GameKey::A}, kAUp{false, GameKey::A};
const Event kStartDown{true, GameKey::Start};
const Event kLeftDown{true, GameKey::Left}, kLeftUp{false, GameKey::Left};
const Event kUpDown{true, GameKey::Up}, kUpUp{false, GameKey::Up};

// Presses are flags, not counters: two downs of A still answer {1, 0}, and an up before the first
// query erases the press. A direction's release works the other way, staying set even when the key
// goes down again before it is read.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyQueries,
    ::testing::Values(
        KeyCase{"press is read once", {kADown}, KeyAPressed, {1, 0}},
        KeyCase{"tap within one pump leaves no down trace", {kADown, kAUp}, KeyAPressed, {0}},
        KeyCase{"tap of a direction: not held", {kLeftDown, kLeftUp}, KeyLeftHeld, {0}},
        KeyCase{"tap of a direction: release latched", {kLeftDown, kLeftUp}, KeyLeftReleased, {1, 0}},
        KeyCase{"each repeat is another press", {kADown, kADown}, KeyAPressed, {1, 0}},
        KeyCase{"held is a level", {kLeftDown}, KeyLeftHeld, {1, 1}},
        KeyCase{"start held until pressed is read", {kStartDown}, KeyStartHeld, {1, 1}},
        KeyCase{"release latch waits to be read", {kUpDown, kUpUp, kUpDown}, KeyUpReleased, {1, 0}},
        KeyCase{"no release for action keys", {kADown, kAUp}, KeyLeftReleased, {0}},
        KeyCase{"B untouched by A", {kADown}, KeyBPressed, {0}}));

TEST(KeyQueriesTest, StartPressedClearsHeldUntilTheNextKeyDown) {
  KeyState = {};
  HandleKeyDown(GameKey::Start);
  EXPECT_EQ(KeyStartPressed(), 1);
  EXPECT_EQ(KeyStartHeld(), 0);  // still physically held, but the flag is gone
  // Reading the press cleared the held flag as well, so Start counts as held again only after
  // another down event.
  HandleKeyDown(GameKey::Start);  // the system's repeat
  EXPECT_EQ(KeyStartHeld(), 1);
}

TEST(KeyQueriesTest, EveryKeyHasItsOwnFlags) {
  struct Row {
    GameKey key;
    int (*pressedOrHeld)();
    int (*released)();
  };
  // Action keys have no release query, hence the null pointers that the loop below must skip.
  const Row rows[] = {
      {GameKey::A, KeyAPressed, nullptr},        {GameKey::B, KeyBPressed, nullptr},
      {GameKey::C, KeyCPressed, nullptr},        {GameKey::Start, KeyStartPressed, nullptr},
      {GameKey::Left, KeyLeftHeld, KeyLeftReleased},   {GameKey::Right, KeyRightHeld, KeyRightReleased},
      {GameKey::Up, KeyUpHeld, KeyUpReleased},   {GameKey::Down, KeyDownHeld, KeyDownReleased},
  };
  for (const Row& row : rows) {
    KeyState = {};
    HandleKeyDown(row.key);
    // Asking every query after a single event catches a flag shared by two keys or wired to the
    // wrong one.
    for (const Row& other : rows) {
      EXPECT_EQ(other.pressedOrHeld(), other.key == row.key ? 1 : 0) << GameKeyName(row.key);
    }
    HandleKeyUp(row.key);
    for (const Row& other : rows) {
      if (other.released) {
        EXPECT_EQ(other.released(), other.key == row.key ? 1 : 0) << GameKeyName(row.key);
      }
    }
  }
}

TEST(KeyQueriesTest, WindowCreationClearsActionsAndLatchesOnly) {
  KeyState = {};
  HandleKeyDown(GameKey::A);
  HandleKeyDown(GameKey::Right);
  HandleKeyUp(GameKey::Down);
  // The press of A and the release of Down are dropped, but Right stays held, so a direction kept
  // down across the reset goes on working.
  ResetKeyState();
  EXPECT_EQ(KeyAPressed(), 0);
  EXPECT_EQ(KeyDownReleased(), 0);
  EXPECT_EQ(KeyRightHeld(), 1);
}
}  // namespace
