// dravlens-map random: a map made from a seed as the map selection's random
// cell makes it, written out for map makers.
#pragma once

#include <cstdint>
#include <string>

struct MapRecord;

// Builds `map` as map number `n` is built for a battle and writes
// heights.png, colours.png, minimap.png (4x) and terrain.bin into `outDir`
// (made already), printing a line about it that starts with `name`. 0, else
// 1 with the reason on stderr. (The build command's writing, in map_tool.cpp.)
int BuildInto(const MapRecord& map, int32_t n, const std::string& outDir, const std::string& name);

// The record made from SEED (0 ... 4294967295) into OUTDIR/map.dat (its
// stored 16438 bytes) and preview.png (its thumbnail, 4x), then what build
// writes of it. 0; 2 for a bad seed; 1 when OUTDIR cannot be written.
int RandomMap(const std::string& seed, const std::string& outDir);
