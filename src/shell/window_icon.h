// The window's icon: the archive entry "icon.tga" (64 x 64, colour-mapped,
// 0x001F transparent), given to the window once the archives are open.
#pragma once

#include <cstdint>

constexpr int kIconSize = 64;
constexpr uint16_t kIconKey = 0x001F;
constexpr char kIconEntry[] = "icon.tga";

// Loads the icon into a buffer of its own (not one of the game's reserved
// buffers) and hands it to the platform. 1 when it did; 0, leaving the
// window's icon as it was, when the archives hold no usable icon.
int SetWindowIcon();
