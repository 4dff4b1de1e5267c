// What a team may do in the shop: buy and sell weapons at their price, give
// everything back, or let the game spend its money at random.
#pragma once

#include <cstdint>

constexpr int32_t kUnlimitedRockets = 9999;

// Both teams' Rocket count back to 9999: the Rocket is free and never runs out.
void RefillRockets();
// One unit of `weapon` for `team` if its money pays the cost; 1 when bought.
int BuyWeapon(int32_t team, int32_t weapon);
// One unit back at the full cost, if the team holds one; 1 when sold.
int SellWeapon(int32_t team, int32_t weapon);
// The team holds no weapon but the Rockets and has the starting money of the
// money setting again (kept as it is for an index without an amount).
void ClearPurchases(int32_t team);
// Two Nukes first if the money pays them, then random affordable weapons
// (one random draw each) until none is left to buy: at most one Suicide a
// soldier and two Teleports a soldier plus two, and the computer's Blue
// never takes the Teleport or the IR Locker.
void AutoBuy(int32_t team);
