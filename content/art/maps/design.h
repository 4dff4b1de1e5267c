// The map libraries ("maplib1.dat" ... "maplib3.dat" in "dravlen3"): how each
// map's landscape is shaped, and the check every map must pass before it
// goes into a library.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "picture.h"
#include "terrain/map_record.h"

// ---- the catalogue (catalogue.cpp) -----------------------------------------

struct MapDesign {
  const char* name;  // for people looking at the sheets; the game shows no names
  const char* kind;  // the kind of landscape
  // Heights, materials, tile numbers, sky and water; the preview is left
  // for the synthesis to make.
  void (*shape)(MapRecord* record);
};

// Every map in library order.
const std::vector<MapDesign>& MapCatalogue();
// Maps in "maplib1.dat" and "maplib2.dat"; the rest go into "maplib3.dat",
// so the first two entries stay as they were when the library held 28 maps.
constexpr int kMapsInFirstLibrary = 14;
constexpr int kMapsInSecondLibrary = 14;

// ---- the shaping tools (shapes.cpp) ----------------------------------------
// Designs work on the 64 x 64 coarse cells in world heights: the landscape's
// own scale (0 sea, 1 ... 20 beach, about 64 meadow, 128 forest, 192 rock),
// which a record holds as 64/49 of it.

// Tile ramps and their waters, as the landscape textures number them.
enum class Ramp : uint16_t {
  Temperate = 1,
  Desert = 11,
  Volcanic = 21,
  Arctic = 31,
  Highland = 41,
  Autumn = 51,
  Tropical = 61,
  Swamp = 71,
};
namespace water {
constexpr uint16_t kOcean = 6, kStormySea = 7, kShallows = 16, kDarkSea = 26, kLava = 27, kFloes = 36, kLoch = 46,
                   kPond = 56, kLagoon = 66, kSwamp = 76;
}
namespace sky {
constexpr uint16_t kClearDay = 1, kDusk = 2, kOvercast = 3, kNight = 4, kStorm = 5, kDesertHaze = 6, kPolarNight = 7,
                   kVolcanicAsh = 8, kTropicalDawn = 9;
}

// Materials 0 ... n-1 of the record are these ramps; material 0 is also what
// the map's far edges blend toward.
void SetTheme(MapRecord* record, std::initializer_list<Ramp> ramps, uint16_t skyId, uint16_t waterTileId);
// Coarse heights from a world height per cell centre (x, y in 0 ... 63).
void ShapeHeights(MapRecord* record, const std::function<double(double x, double y)>& worldHeight);
// Materials from a choice per cell, given the world height the cell got.
void PaintMaterials(MapRecord* record, const std::function<int(int x, int y, double world)>& material);

// Smooth gradient noise, about -1 ... 1, features `wavelength` cells apart.
double Noise(double x, double y, double wavelength, uint32_t seed);
// Octaves of Noise, each half the wavelength and amplitude of the last.
double Fractal(double x, double y, double wavelength, int octaves, uint32_t seed);
// Sharp crests where the noise crosses zero, 0 ... 1: mountain ridges.
double Ridged(double x, double y, double wavelength, int octaves, uint32_t seed);
// Fixed-seed value in 0 ... 1 for a whole number pair.
double Scatter(int i, int j, uint32_t seed);

double Clamp01(double t);
double SmoothStep(double edge0, double edge1, double t);
double Mix(double a, double b, double t);
double Distance(double x0, double y0, double x1, double y1);
// Distance from a point to the segment a-b, and to a path of such segments.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by);
double PathDistance(double px, double py, const std::vector<std::pair<double, double>>& path);
// 0 on the map's border, rising to 1 `width` cells in (the land meets the sea there).
double EdgeFade(double x, double y, double width);
// 1 on the map's border, falling to 0 `width` cells in: sinks land into the sea.
double Border(double x, double y, double width);
// Flat shelves `step` high; `riser` of each step (0 ... 1) is its slope.
double Terrace(double height, double step, double riser);

// ---- the check and the previews (check.cpp, sheet.cpp) ---------------------

// The tile pictures (RGB565, 128 x 128) the maps are coloured with, by number.
using TileSource = std::function<const std::vector<uint16_t>*(int number)>;

struct MapCheck {
  int32_t placeableCells;  // where a first soldier may stand
  int32_t worstDraws;      // the most draws one soldier needed, over every trial
  int32_t strict;          // 1: every trial placed every soldier under the strict rule
};
// Trials of ten soldiers (five a team) placed on the record's heights, each
// from its own seed.
constexpr int kPlacementTrials = 16;
// A soldier needing more draws than this in any trial fails the map: the
// strict rule itself allows 100000.
constexpr int32_t kMostDrawsAllowed = 5000;
// Cells a map must offer a first soldier: 5 % of the drawing area.
constexpr int32_t kLeastPlaceableCells = 490 * 490 / 20;

// The game's buffers for the synthesis to work in: reserved unless they are
// already, 1 when this did reserve them (and so must give them back).
int BorrowGameBuffers();
void ReturnGameBuffers(int borrowed);
// Builds the record's heights and places soldiers on them; 1 when the map
// passes, else 0 with the reason in `why`. Needs the game's buffers.
int CheckPlacement(const MapRecord& record, int32_t mapNumber, MapCheck* check, std::string* why);
// The record's preview, the map selection's thumbnail: its landscape built
// by the game's synthesis from these tiles, seen from above at 64 x 64.
// 0 with the reason when a tile it names is missing. Needs the game's buffers.
int MakePreview(MapRecord* record, int32_t mapNumber, const TileSource& tiles, std::string* why);
// The stored bytes of the catalogue's maps first ... first + count - 1,
// each previewed and checked; 0 with the reason when one fails.
int MakeLibrary(int first, int count, const TileSource& tiles, std::vector<uint8_t>* bytes, std::string* why);

// The sheet "maps-check": the library's pages as the map selection shows
// them, then every map built from the archives (open in their slots) and
// seen from above, with a full battle's soldiers where the game placed them.
Picture DrawMapsSheet();
