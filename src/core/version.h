// The versions a program of the project names: the project's own (the build's,
// "0.1.0") and the game's, the one its main menu and about screen show.
#pragma once

#include <string>

// The version the game itself shows on its menus.
constexpr const char kGameVersion[] = "V1.0";

// The project's version, as the build gives it ("0.1.0").
const char* ProjectVersion();
// The line a program answers --version with: "dravlens-map 0.1.0".
std::string VersionLine(const char* program);
