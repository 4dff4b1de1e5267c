// The status line the window shows in a strip of its own under the game's
// picture: this screen's keys as keys.conf binds them, and the one thing the
// picture leaves unsaid (whose turn or shop it is when two people play, a
// lock-on weapon with no soldier ahead, the battle's end and the key that
// leaves it). Drawn in the game's small font; the picture stays the game's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_config.h"

// How many times the small font is magnified in the strip at window scale
// `scale` (1 ... 8), as the window magnifies it (PlatformStripFactor).
int StatusFontScale(int scale);
// The characters one line holds at window scale `scale`: its strip, last
// glyph's edge included, no wider than the picture, 176 * scale pixels.
int StatusLineColumns(int scale);

// The status line for screen `screen` as the game stands now, ASCII, at most
// `columns` characters: the longest wording that fits, else its first items,
// whole. Empty for screens that take no keys.
std::string StatusLineText(int32_t screen, const KeyBindings& bindings, int columns);

// The strip's rows in the small font's pixels: one line.
constexpr int kStatusStripRows = kPlatformStripRows;
// The width, in the small font's pixels, of a strip `columns` characters wide
// (the last glyph's black edge included).
int StatusStripWidth(int columns);
// `text` drawn in the small font on black, as DrawSmallText draws it, into a
// StatusStripWidth(columns) x kStatusStripRows RGB565 strip, row-major; text
// past `columns` characters is left out. The window magnifies it
// StatusFontScale times under the picture.
std::vector<uint16_t> StatusStripPicture(const std::string& text, int columns);

// Gives the window the status line of ScreenId, as wide as the window's
// picture is now; once a frame, after the screen ran. The strip is made
// again only when what its line is made from changed.
void UpdateStatusLine();
