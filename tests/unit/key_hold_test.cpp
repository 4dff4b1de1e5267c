/*
 * Plays scripted key sequences through a KeyHold and checks where RouteKey sends each event and
 * which keys EndKeyHold reports. The steps of a case share one hold, so an expected route depends
 * on the steps before it. A key pressed during the hold stays away from the game, repeats
 * included, until it has been released, even if the hold ends first.
 */
#include "platform/key_hold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Any verb but 'u' gives a KeyDown, so the hold's '[' and ']' must be handled before this is
// called.
PlatformEvent Key(char verb, GameKey key) {
  PlatformEvent event;
  event.type = verb == 'u' ? PlatformEventType::KeyUp : PlatformEventType::KeyDown;
  event.key = key;
  return event;
}

// One step of a case: a key event ('d' down or repeat, 'u' up) and where it
// goes, or the hold's start ('[') or end (']', with the keys let go).
struct Step {
  char what;
  GameKey key;
  // Compared only for 'd' and 'u'; in '[' and ']' steps the key and route are mere filler.
  KeyRoute route;
  std::vector<GameKey> letGo;
};

TEST(KeyHold, KeysPressedWhileHeldNeverReachTheGame) {
  const GameKey L = GameKey::Left, S = GameKey::Start, U = GameKey::Up;
  const KeyRoute G = KeyRoute::Game, P = KeyRoute::Port, D = KeyRoute::Drop;
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"not held, every key is the game's", {{'d', L, G, {}}, {'d', L, G, {}}, {'u', L, G, {}}, {'u', L, G, {}}}},
      {"pressed and let go while held", {{'[', L, G, {}}, {'d', L, P, {}}, {'d', L, P, {}}, {'u', L, D, {}},
                                         {']', L, G, {}}, {'d', L, G, {}}}},
      {"pressed while held, let go after",
       {{'[', S, G, {}}, {'d', S, P, {}}, {']', S, G, {}}, {'d', S, D, {}}, {'u', S, D, {}}, {'d', S, G, {}}}},
      {"the game's key, still down after",
       {{'d', U, G, {}}, {'[', U, G, {}}, {'d', U, D, {}}, {']', U, G, {}}, {'d', U, G, {}}, {'u', U, G, {}}}},
      {"the game's key, let go while held",
       {{'d', U, G, {}}, {'[', U, G, {}}, {'u', U, D, {}}, {']', U, G, {U}}, {'u', U, G, {}}}},
      {"the game's key let go, then pressed again while held",
       {{'d', U, G, {}}, {'[', U, G, {}}, {'u', U, D, {}}, {'d', U, P, {}}, {']', U, G, {U}}, {'u', U, D, {}},
        {'d', U, G, {}}}},
      {"a key never seen going down", {{'[', L, G, {}}, {'u', L, D, {}}, {']', L, G, {}}, {'u', L, G, {}}}},
  };
  for (const auto& c : cases) {
    KeyHold hold;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      if (step.what == '[') {
        BeginKeyHold(&hold);
      } else if (step.what == ']') {
        // The game saw U go down but its release was dropped, so the end reports {U}; a key
        // released without a press seen is not reported.
        EXPECT_EQ(EndKeyHold(&hold), step.letGo) << c.name << ", step " << i;
      } else {
        EXPECT_EQ(RouteKey(&hold, Key(step.what, step.key)), step.route) << c.name << ", step " << i;
      }
    }
  }
}
}  // namespace
