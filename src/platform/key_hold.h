// Where a key event goes while the game is held (the port's help pages show)
// and after: pure bookkeeping over the game keys, so that no key pressed
// meanwhile reaches the game, and a key the game had down does not stay down
// for it when it was let go meanwhile.
#pragma once

#include <vector>

#include "platform/platform.h"

struct KeyHold {
  bool holding = false;
  bool gameDown[kGameKeyCount] = {};  // the game saw the key go down and not up yet
  bool portDown[kGameKeyCount] = {};  // it went down while holding: the port's until let go
  bool upOwed[kGameKeyCount] = {};    // the game has it down, and it was let go while holding
};

enum class KeyRoute : int { Game, Port, Drop };

// Where the key event `event` (KeyDown, also a repeat, or KeyUp) goes, and
// the bookkeeping after it. While holding: a key's going down is the port's
// (a repeat of a key the game has down is dropped), a release is dropped. Not
// holding: the repeats and the release of a key pressed while holding are
// dropped; everything else is the game's.
KeyRoute RouteKey(KeyHold* hold, const PlatformEvent& event);
// Starts holding.
void BeginKeyHold(KeyHold* hold);
// Ends holding: the keys the game had down and that were let go meanwhile,
// in GameKey's order, for the game to see go up now.
std::vector<GameKey> EndKeyHold(KeyHold* hold);
