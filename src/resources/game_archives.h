// The game's four archive pairs in its Graph folder: slot 0 a player's own
// pack, searched first and usually absent; slots 1 ... 3 the game's own
// pictures and fonts, sounds and music, and maps, tiles and skies.
#pragma once

#include <string>

constexpr int kGameArchiveCount = 4;

// "dravlen.idx", "dravlen1.idx", ...: the index file of slot 0 ... 3, and its
// data file ("dravlen1.dat").
const char* GameArchiveIndexName(int slot);
const char* GameArchiveDataName(int slot);

// Opens the four pairs from `graphFolder` (ending in '/') into slots 0 ... 3;
// a player's pack in `userGraphFolder` (the user folder's Graph/, ending in
// '/'; empty for none) is opened into slot 0 instead when its index is there,
// so a player never needs to write into an installed game.
void OpenGameArchives(const std::string& graphFolder, const std::string& userGraphFolder = {});
// The folder OpenGameArchives takes slot `slot` from, by the same rule: what
// a peer must compare to know both read the same data.
std::string GameArchiveFolder(int slot, const std::string& graphFolder, const std::string& userGraphFolder);

// What is wrong with the game's own archives (slots 1 ... 3) as opened:
// the file and its fault ("dravlen2.dat: entry 'music3.mod' lies past its
// end"); empty when all three are whole. A player's pack is not checked.
std::string GameArchivesProblem();
