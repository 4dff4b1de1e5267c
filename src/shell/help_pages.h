// How to play: pages the port draws over the dimmed picture with the game's
// small font, and the weapon guide, written from the weapon catalogue so that
// its numbers are the game's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One page: a title and lines of at most kHelpLineChars characters.
struct HelpPage {
  std::string title;
  std::vector<std::string> lines;
};
constexpr int kHelpLineChars = 29;  // the small font's 6 pixels a character on 176
constexpr int kHelpPageLines = 11;

// The weapon `weapon`'s page (0 ... 14): what it does, its cost, damage,
// blast radius and quirks, read from the built catalogue.
HelpPage WeaponHelpPage(int32_t weapon);
// The pages the help key opens: the chosen weapon's first when `weapon` is
// 0 ... 14 (the shop's or the weapon list's), then the keys in the bindings
// of keys.conf, the turn and the tally, wind, walking, the tabs, saving.
std::vector<HelpPage> HelpPages(int32_t weapon);
// The README's and the man page's weapon guide: a Markdown table, one row a
// weapon (name, cost, damage, blast radius, what it does), each line ending
// in a newline.
std::string WeaponGuideTable();
// The same rows as roff lines for the man page (".TP", the name and numbers,
// what it does).
std::string WeaponGuideRoff();
// Page `index` of `count` drawn into `out` (176 x 220 RGB565): `picture`
// dimmed to half, the title, the lines and a footer saying the keys.
void DrawHelpPage(const HelpPage& page, int index, int count, const uint16_t* picture, uint16_t* out);
