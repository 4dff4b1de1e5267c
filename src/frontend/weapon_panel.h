// The full-screen weapon list: the weapons the team still has units of,
// seven to a page, chosen with Up and Down and confirmed with Start or B.
#pragma once

#include <cstdint>

// One frame of the list; confirming returns to the fire tab.
void WeaponPanelFrame();
// Draws the list into the frame; returns the list position of
// currentWeapon (-1 when it is not listed).
int32_t DrawWeaponPanel();
