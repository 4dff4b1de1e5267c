// The game's icon: a Red soldier from the sprite set in front of a burst, on
// a dusk tile. The desktop gets it as PNGs in the usual icon sizes; the game
// itself gets it as "icon.tga" in "dravlen1" for its window.
#pragma once

#include <string>

#include "picture.h"

struct ContentRegistry;

// The sizes a desktop looks for, in pixels square.
constexpr int kDesktopIconSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int kWindowIconSize = 64;

// The icon at `size` pixels square, transparent around the tile. Below 32
// px it is a pixel drawing of the soldier from the chest up, so he stays
// readable.
Picture DrawIcon(int size);

// Writes <folder>/dravlens-<size>.png for every desktop size, with alpha.
int WriteDesktopIcons(const std::string& folder, std::string* error);

// "dravlen1": "icon.tga", 64 x 64, keyed with 0x001F around the tile.
void RegisterWindowIcon(ContentRegistry* registry);
