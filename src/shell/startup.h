// Start-up loading and shutdown: what the game opens, reads and reserves
// before its first screen, and gives back at the end.
#pragma once

#include <cstdint>
#include <string>

// Free physical memory the game needs to start.
constexpr uint64_t kMemoryThreshold = 3800000;

// The folder the archives are opened from (".../Graph/"), set by FindFolders.
extern std::string GraphFolder;
// 1 when start-up found the game's own archives missing or damaged: it said
// so, asked the run to end with exit code 1, and loaded nothing.
extern int32_t DataMissing;

// folder + file name.
std::string JoinPath(const std::string& folder, const char* fileName);
// The Graph folder inside a data folder that ends in '/'.
std::string GraphFolderOf(const std::string& dataFolder);
void FindFolders();

void StartupLoad();
void Shutdown();
