// The window's title: the screen the player is on and its keys, named as the
// player's keys.conf binds them (by default the README's key table), so a
// player new to the game learns them without a manual. Only the title: the
// picture is the game's.
#pragma once

#include <cstdint>
#include <string>

#include "platform/key_config.h"

// The title for screen `screen` as the game stands now (the battle's tab or
// pause menu, the map selection's chosen map), UTF-8, "Dravlens" first, its
// keys named as `bindings` bind them.
std::string WindowTitleFor(int32_t screen, const KeyBindings& bindings);
// The same with the bindings in use (keys.conf's in the window).
std::string WindowTitleFor(int32_t screen);
// `keys` with each game key in braces ("{UP}{DOWN} choose", "{START|Space}"
// preferring Space) named as `bindings` bind it; `plain` names arrows in
// ASCII ("^v", "<>") for the game's small font, else as arrows.
std::string KeyHintText(const char* keys, const KeyBindings& bindings, bool plain);
// Gives the window the title of ScreenId; once a frame, after the screen ran.
void UpdateWindowTitle();
