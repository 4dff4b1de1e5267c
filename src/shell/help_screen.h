// The how-to-play pages in the game: the help key (keys.conf's HELP) opens
// them over the game's picture; Left and Right (the game's bindings) turn
// them, any other key or the help key again closes them. Meanwhile the game
// is held: its screen does not run, no key reaches it, a recording leaves
// those frames out, and its frame timer starts anew when they close.
#pragma once

#include <cstdint>

// The weapon whose page comes first, as the game stands: the shop cursor's,
// or in a battle the current soldier's (the weapon list's selection); -1
// elsewhere.
int32_t HelpWeapon();
// After a game frame: opens the pages when the help key was pressed during
// it. Never in a network game (one side cannot pause the other's), in a
// replay (it has keys of its own), or over the port's other words.
void OpenHelpIfAsked();
bool HelpShowing();
// The page showing (0 is the first) and how many there are; -1 and 0 when
// the pages are closed.
int HelpPageShown();
int HelpPageCount();
// One frame while the pages show, in the place of a game frame: presents the
// game's last picture with the page over it, takes the keys and waits out
// the frame. False when the run is to end.
bool RunHelpFrame();
