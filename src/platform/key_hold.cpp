/*
 * Decides for each game key event whether the game, the port or nobody gets it, using three flags
 * per key that outlive the event.
 */
#include "platform/key_hold.h"

namespace {
KeyRoute RouteDown(KeyHold* hold, int key) {
  if (hold->holding) {
    // The system's repeats of a key held since before the hold are nobody's.
    if (hold->gameDown[key] && !hold->upOwed[key]) return KeyRoute::Drop;
    // A key let go during the hold and pressed again is the port's too; its owed release stays
    // noted for EndKeyHold.
    hold->portDown[key] = true;
    return KeyRoute::Port;
  }
  if (hold->portDown[key]) return KeyRoute::Drop;
  hold->gameDown[key] = true;
  return KeyRoute::Game;
}

KeyRoute RouteUp(KeyHold* hold, int key) {
  if (hold->portDown[key]) {
    hold->portDown[key] = false;
    return KeyRoute::Drop;
  }
  if (hold->holding) {
    // The game still believes the key is down, so gameDown stays set until EndKeyHold clears both
    // flags.
    if (hold->gameDown[key]) hold->upOwed[key] = true;
    return KeyRoute::Drop;
  }
  hold->gameDown[key] = false;
  return KeyRoute::Game;
}
}  // namespace

KeyRoute RouteKey(KeyHold* hold, const PlatformEvent& event) {
  const int key = static_cast<int>(event.key);
  if (key < 0 || key >= kGameKeyCount) return KeyRoute::Drop;
  return event.type == PlatformEventType::KeyUp ? RouteUp(hold, key) : RouteDown(hold, key);
}

void BeginKeyHold(KeyHold* hold) { hold->holding = true; }

std::vector<GameKey> EndKeyHold(KeyHold* hold) {
  std::vector<GameKey> letGo;
  hold->holding = false;
  for (int key = 0; key < kGameKeyCount; ++key) {
    if (!hold->upOwed[key]) continue;
    hold->upOwed[key] = hold->gameDown[key] = false;
    letGo.push_back(static_cast<GameKey>(key));
  }
  return letGo;
}
