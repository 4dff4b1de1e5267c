// The soldier sprite sets: the figure of figure.cpp turned to each
// of the twelve directions, cast orthographically with one light for every
// frame, coloured per team, outlined in dark ink and cropped to its width.
//
// The game stretches a frame so that a column stands for 1/60 of the
// soldier's height and a row for 1/30: rows are twice as tall as columns
// are wide, so the figure (56 columns tall) is cast with pixels 1 unit wide
// and 2 units tall, into rows 1 ... 28. Rows 0 and 29 hold the outline over
// the helmet and under the boots.
#include "art/soldiers/soldiers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "art/modules.h"
#include "art/soldiers/figure.h"
#include "art/soldiers/solids.h"
#include "registry.h"

namespace {

using Rgb = uint32_t;  // 0xRRGGBB

constexpr double kPi = 3.14159265358979323846;
constexpr uint16_t kKey = 0x001F;

// Rendering canvas before cropping: the body axis at column kAxisColumn's
// left edge, room for the tube either side.
constexpr int kCanvasColumns = 48;
constexpr int kAxisColumn = 24;

// ---- the teams' colours -------------------------------------------------------

struct MaterialLook {
  Rgb red, blue;  // base colour per team
  double gloss;   // strength of the highlight
};

constexpr MaterialLook kLooks[kSoldierMaterialCount] = {
    /* kHelmet      */ {0xDC3430, 0x3C7CEC, 0.45},
    /* kHelmetRim   */ {0x8A1A1C, 0x1E3C94, 0.20},
    /* kGoggles     */ {0x60C8E4, 0xF0B040, 0.90},  // lenses that stand out from the helmet
    /* kSkin        */ {0xF6C29A, 0xF6C29A, 0.05},
    /* kEye         */ {0x2A1C18, 0x2A1C18, 0.00},
    /* kTunic       */ {0xC02A30, 0x2E62D4, 0.08},
    /* kTrousers    */ {0x701A22, 0x1E3A84, 0.05},
    /* kBoot        */ {0x3A2C24, 0x3A2C24, 0.20},
    /* kGlove       */ {0x4C3A2C, 0x4C3A2C, 0.10},
    /* kBelt        */ {0x5C4028, 0x5C4028, 0.15},
    /* kBuckle      */ {0xECC444, 0xECC444, 0.70},
    /* kPack        */ {0x807048, 0x807048, 0.05},
    /* kPackFlap    */ {0x5E5236, 0x5E5236, 0.05},
    /* kBedroll     */ {0xB8A878, 0xB8A878, 0.05},
    /* kTube        */ {0x707C48, 0x707C48, 0.35},
    /* kTubeFitting */ {0x3E4432, 0x3E4432, 0.25},
    /* kBore        */ {0x121212, 0x121212, 0.00},
};

// The ink around each team's soldiers: near black, tinted by the team.
constexpr Rgb kInk[2] = {0x2A0C0E, 0x0C1232};

// ---- light --------------------------------------------------------------------

// From the upper left and a little in front, fixed to the view, so a
// soldier turning in place keeps its lit side on the same side.
const Vec3 kLight = Normalize({-0.55, 0.72, -0.42});
const Vec3 kHalfway = Normalize(kLight + Vec3{0, 0, -1});
constexpr double kAmbient = 0.36, kDirect = 0.72, kSkyFill = 0.14;

double Channel(Rgb c, int shift) { return ((c >> shift) & 255) / 255.0; }

Vec3 ShadeHit(const RayHit& hit, int team) {
  const MaterialLook& look = kLooks[hit.material];
  Rgb base = team == kBlueSoldiers ? look.blue : look.red;
  double direct = std::max(0.0, Dot(hit.normal, kLight));
  double light = kAmbient + kDirect * direct + kSkyFill * (0.5 + 0.5 * hit.normal.y);
  double shine = look.gloss * std::pow(std::max(0.0, Dot(hit.normal, kHalfway)), 24);
  return Vec3{Channel(base, 16), Channel(base, 8), Channel(base, 0)} * light + Vec3{shine, shine, shine};
}

// ---- one frame ----------------------------------------------------------------

// A frame on the canvas before cropping.
struct Canvas {
  std::vector<Rgb> colour = std::vector<Rgb>(kCanvasColumns * kSoldierRows, 0);
  std::vector<double> depth = std::vector<double>(kCanvasColumns * kSoldierRows, 0);
  std::vector<uint8_t> filled = std::vector<uint8_t>(kCanvasColumns * kSoldierRows, 0);  // 1 figure, 2 ink
  int At(int x, int y) const { return y * kCanvasColumns + x; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < kCanvasColumns && y < kSoldierRows; }
};

constexpr int kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

Rgb ToRgb(const ShadedPixel& p) {
  auto byte = [](double v) { return static_cast<Rgb>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return byte(p.r) << 16 | byte(p.g) << 8 | byte(p.b);
}

Rgb Darken(Rgb c, double f) {
  return static_cast<Rgb>(((c >> 16) & 255) * f) << 16 | static_cast<Rgb>(((c >> 8) & 255) * f) << 8 |
         static_cast<Rgb>((c & 255) * f);
}

Canvas CastFrame(int walkFrame, int direction, int team) {
  std::vector<Solid> solids = SoldierSolids(walkFrame);
  for (Solid& s : solids) s = TurnedAboutY(s, SoldierDirectionAngle(direction));
  PixelGrid grid;
  grid.columns = kCanvasColumns;
  grid.rows = kSoldierRows;
  grid.left = -kAxisColumn;
  grid.top = kFigureHeight + 2;
  grid.columnWidth = 1;
  grid.rowHeight = 2;
  grid.samplesX = 4;
  grid.samplesY = 8;
  std::vector<ShadedPixel> cast = RenderSolids(solids, grid, [team](const RayHit& hit) { return ShadeHit(hit, team); });
  Canvas canvas;
  for (size_t i = 0; i < cast.size(); ++i) {
    if (cast[i].coverage < 0.5) continue;
    canvas.filled[i] = 1;
    canvas.colour[i] = ToRgb(cast[i]);
    canvas.depth[i] = cast[i].depth;
  }
  return canvas;
}

// Where a part stands well in front of its neighbour (an arm before the
// chest, the tube before the helmet) the part behind gets a dark seam.
constexpr double kSeamDepth = 3.0;

void DrawSeams(Canvas* canvas) {
  std::vector<Rgb> seamed = canvas->colour;
  for (int y = 0; y < kSoldierRows; ++y) {
    for (int x = 0; x < kCanvasColumns; ++x) {
      int i = canvas->At(x, y);
      if (canvas->filled[i] != 1) continue;
      for (const auto& n : kNeighbours) {
        int nx = x + n[0], ny = y + n[1];
        if (!canvas->Inside(nx, ny)) continue;
        int j = canvas->At(nx, ny);
        if (canvas->filled[j] == 1 && canvas->depth[j] < canvas->depth[i] - kSeamDepth) {
          seamed[i] = Darken(canvas->colour[i], 0.62);
          break;
        }
      }
    }
  }
  canvas->colour = seamed;
}

void DrawInk(Canvas* canvas, int team) {
  std::vector<uint8_t> filled = canvas->filled;
  for (int y = 0; y < kSoldierRows; ++y) {
    for (int x = 0; x < kCanvasColumns; ++x) {
      int i = canvas->At(x, y);
      if (canvas->filled[i]) continue;
      for (const auto& n : kNeighbours) {
        int nx = x + n[0], ny = y + n[1];
        if (canvas->Inside(nx, ny) && canvas->filled[canvas->At(nx, ny)] == 1) {
          filled[i] = 2;
          canvas->colour[i] = kInk[team];
          break;
        }
      }
    }
  }
  canvas->filled = filled;
}

// RGB565 that can never be mistaken for the transparent key.
uint16_t Opaque565(Rgb c) {
  uint16_t v = Rgb565(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
  return v == kKey ? static_cast<uint16_t>(kKey | 0x0020) : v;
}

// The columns from the first to the last that hold anything; the portrait
// frame is widened to the full 30 so the tally and the shop, which stretch
// the whole frame into a near-square box, squash it as little as they can.
SoldierSprite Crop(const Canvas& canvas, bool portrait) {
  int first = kCanvasColumns, last = -1;
  for (int y = 0; y < kSoldierRows; ++y) {
    for (int x = 0; x < kCanvasColumns; ++x) {
      if (!canvas.filled[canvas.At(x, y)]) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  if (portrait) {
    int spare = std::max(0, kSoldierMaxColumns - (last - first + 1));
    first = std::max(0, first - spare / 2);
    last = std::min(kCanvasColumns - 1, first + kSoldierMaxColumns - 1);
  }
  SoldierSprite sprite;
  sprite.width = last - first + 1;
  sprite.height = kSoldierRows;
  sprite.axis = kAxisColumn - first;
  for (int y = 0; y < kSoldierRows; ++y) {
    for (int x = first; x <= last; ++x) {
      int i = canvas.At(x, y);
      sprite.pixels.push_back(canvas.filled[i] ? Opaque565(canvas.colour[i]) : kKey);
    }
  }
  return sprite;
}

SoldierSprite DrawFrame(int walkFrame, int direction, int team) {
  Canvas canvas = CastFrame(walkFrame, direction, team);
  DrawSeams(&canvas);
  DrawInk(&canvas, team);
  return Crop(canvas, walkFrame * kSoldierDirections + direction == kPortraitEntry);
}

std::vector<SoldierSprite> DrawSet(int team) {
  std::vector<SoldierSprite> frames;
  for (int walkFrame = 0; walkFrame < kWalkFrameCount; ++walkFrame) {
    for (int direction = 0; direction < kSoldierDirections; ++direction) {
      frames.push_back(DrawFrame(walkFrame, direction, team));
    }
  }
  return frames;
}

// ---- the entries --------------------------------------------------------------

void Put32(std::vector<uint8_t>* out, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

// The set's promises to the game; the generation fails without them.
int CheckSet(const std::vector<SoldierSprite>& frames, std::string* why) {
  if (frames.size() != static_cast<size_t>(kSoldierFrameCount)) {
    *why = "a set holds 72 frames";
    return 0;
  }
  size_t pixels = 0;
  for (size_t entry = 0; entry < frames.size(); ++entry) {
    const SoldierSprite& f = frames[entry];
    if (f.height != kSoldierRows || f.width < 1 || f.width > kSoldierMaxColumns) {
      *why = "frame " + std::to_string(entry) + " is " + std::to_string(f.width) + " x " + std::to_string(f.height);
      return 0;
    }
    pixels += f.pixels.size();
  }
  if (pixels > static_cast<size_t>(kSoldierPixelBudget)) {
    *why = "the set needs " + std::to_string(pixels) + " pixels";
    return 0;
  }
  return 1;
}

struct SetNames {
  const char* strip;
  const char* index;
};
constexpr SetNames kSetNames[2] = {{"spritered.raw", "spritered.idx"}, {"spriteblue.raw", "spriteblue.idx"}};

}  // namespace

double SoldierDirectionAngle(int direction) {
  int steps = ((6 - 21 * direction) % 256 + 256) % 256;
  return steps * 2 * kPi / 256;
}

const std::vector<SoldierSprite>& SoldierFrames(int team) {
  static std::vector<SoldierSprite> sets[2];
  std::vector<SoldierSprite>& set = sets[team == kBlueSoldiers ? 1 : 0];
  if (set.empty()) set = DrawSet(team);
  return set;
}

std::vector<uint8_t> EncodeSoldierStrip(const std::vector<SoldierSprite>& frames) {
  std::vector<uint8_t> out;
  for (const SoldierSprite& f : frames) {
    for (uint16_t p : f.pixels) {
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 8));
    }
  }
  return out;
}

std::vector<uint8_t> EncodeSoldierIndex(const std::vector<SoldierSprite>& frames) {
  std::vector<uint8_t> out;
  Put32(&out, 0);
  int32_t offset = 0;
  for (const SoldierSprite& f : frames) {
    for (int32_t value : {offset, f.width, f.height, 120 - 2 * f.axis, 0}) Put32(&out, value);
    offset += f.width * f.height;
  }
  return out;
}

void RegisterSoldierSprites(ContentRegistry* registry) {
  for (int team : {kRedSoldiers, kBlueSoldiers}) {
    AddCheckedBytes(registry, "dravlen1", kSetNames[team].strip, [team](std::vector<uint8_t>* out, std::string* why) {
      if (!CheckSet(SoldierFrames(team), why)) return 0;
      *out = EncodeSoldierStrip(SoldierFrames(team));
      return 1;
    });
    AddCheckedBytes(registry, "dravlen1", kSetNames[team].index, [team](std::vector<uint8_t>* out, std::string* why) {
      if (!CheckSet(SoldierFrames(team), why)) return 0;
      *out = EncodeSoldierIndex(SoldierFrames(team));
      return 1;
    });
  }
  AddPreview(registry, "soldiers-check", DrawSoldiersCheck);
}
