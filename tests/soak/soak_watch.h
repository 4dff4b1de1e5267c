// What must hold of a battle after every frame the soak runs on the battle
// screen: who is playing, the team sizes, the ammunition, the dead, where
// soldiers stand and what the projectile slots hold.
#pragma once

#include <array>
#include <string>

#include "battle/battle_state.h"

class BattleWatch {
 public:
  // Checks BattleState after a frame of the battle screen. Returns what is
  // broken, one line, or "" when everything holds.
  std::string Check();
  // The game left the battle (or started again): nothing carries over.
  void Forget();

 private:
  // Soldiers found alive at health 0 after the frame before.
  std::array<bool, kSoldierSlots> dying_{};
};
