// The port's own words over the window's picture: a few lines on a dark
// band, drawn with the game's small font into the platform's overlay, never
// into the game's picture (F12 and headless shots stay the game's own).
#pragma once

#include <string>
#include <vector>

// Shows `lines` (the first in yellow) on a band across the middle of the
// window until replaced or cleared (PlatformSetOverlay(nullptr, 0));
// nothing headless, or before the fonts are loaded.
void ShowNotice(const std::vector<std::string>& lines);
// Shows `lines` as ShowNotice does for about six seconds of the frames' own
// lengths, counted by the frame-keys hook (which passes every key on).
void ShowEnding(const std::vector<std::string>& lines);
