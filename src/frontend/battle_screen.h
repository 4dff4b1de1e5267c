// The battle screen: the 3D view over the panel, the five tabs stepped
// through with A and B, the full-screen weapon list, and the pause menu.
#pragma once

#include <cstdint>

// One frame of ScreenId Battle.
void BattleScreenFrame();

// The per-frame update every tab runs after drawing the landscape: soldiers
// settle and are drawn, marked on the minimap, the turn ends if the current
// soldier's life changed, the projectiles fly and are drawn.
void BattleTick();
// A and B step to the previous and next tab (0 ... 4); on a change the view
// casts again, the click sounds and pending Left and Right releases are
// dropped. 1 when the tab changed.
int SwitchTab();

// The tabs other than the fire tab.
void WeaponTabFrame();
void WalkTabFrame();
void LookTabFrame();
void OptionsTabFrame();

// Readies a battle that starts or resumes: the dials on the current
// soldier's aim, no shot, tally or projectile left over from an earlier,
// aborted one, the pause menu closed, and a computer whose turn it is thinks
// before it aims.
void BeginBattleScreen();
