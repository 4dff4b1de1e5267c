// The weapons' pictures, crater masks and blast sheets from outside. The
// input starts with where a blast goes off and how the camera sees it, then
// one byte for each of the 29 files BuildWeaponCatalogue reads, saying what
// the archive holds under that name: the body (the input after these bytes)
// repeated to exactly the length the loader reads, the body as it stands, the
// body one byte short of the length or past it, or nothing. Each buffer
// must then hold the converted picture or the mask's bytes, or stay empty
// where the entry was missing or cut short. A blast of a weapon the input
// names then cuts its crater into a flat landscape, which may change only
// the cells under the mask and only as the mask says, and its sheet is drawn
// into the view in all sixteen frames without writing a depth.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/blast_sheets.h"
#include "battle/blasts.h"
#include "battle/weapon_catalogue.h"
#include "core/frame_clock.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "resources/archive.h"
#include "resources/image.h"
#include "shell/buffers.h"
#include "terrain/angle_tables.h"
#include "terrain/terrain_maps.h"
#include "view/billboards.h"
#include "view/camera.h"

namespace {
enum class Kind : int { Sheet, Picture, Mask };

// One file the catalogue reads and the buffer it goes to.
struct WeaponFile {
  const char* name;
  Kind kind;
  int set;    // BlastSheets, WeaponPictures or WeaponMasks index
  int which;  // pictures: first or second; masks: hole or burn
  int side;   // the picture's or mask's width and height
};
// In name order, as an archive's index keeps them.
const WeaponFile kFiles[] = {
    {"cluster1.tga", Kind::Picture, 4, 0, 32}, {"cluster2.tga", Kind::Picture, 4, 1, 32},
    {"explode.tga", Kind::Sheet, 0, 0, 256},   {"explode2.tga", Kind::Sheet, 1, 0, 256},
    {"explode3.tga", Kind::Sheet, 2, 0, 256},  {"grenade.tga", Kind::Picture, 2, 0, 32},
    {"heat1.tga", Kind::Picture, 8, 0, 32},    {"heat2.tga", Kind::Picture, 8, 1, 32},
    {"lazer1.tga", Kind::Picture, 6, 0, 32},   {"lazer2.tga", Kind::Picture, 6, 1, 32},
    {"rock1.tga", Kind::Picture, 3, 0, 32},    {"rock2.tga", Kind::Picture, 3, 1, 32},
    {"rocket.tga", Kind::Picture, 0, 0, 32},   {"rocket2.tga", Kind::Picture, 0, 1, 32},
    {"shotgun1.tga", Kind::Picture, 1, 0, 32}, {"shotgun2.tga", Kind::Picture, 1, 1, 32},
    {"tele1.tga", Kind::Picture, 7, 0, 32},    {"tele2.tga", Kind::Picture, 7, 1, 32},
    {"telestar.tga", Kind::Sheet, 3, 0, 256},  {"ws1burn.raw", Kind::Mask, 0, 1, 16},
    {"ws1hole.raw", Kind::Mask, 0, 0, 16},     {"ws2burn.raw", Kind::Mask, 1, 1, 32},
    {"ws2hole.raw", Kind::Mask, 1, 0, 32},     {"ws3burn.raw", Kind::Mask, 2, 1, 64},
    {"ws3hole.raw", Kind::Mask, 2, 0, 64},     {"ws4burn.raw", Kind::Mask, 3, 1, 128},
    {"ws4hole.raw", Kind::Mask, 3, 0, 128},    {"zap1.tga", Kind::Picture, 5, 0, 32},
    {"zap2.tga", Kind::Picture, 5, 1, 32},
};
constexpr int kFileCount = static_cast<int>(sizeof kFiles / sizeof kFiles[0]);
constexpr int kBlastFrames = 16;
constexpr uint16_t kFlatColour = 0x5555;

// What the archive holds under a name.
enum class Holding : int { Exact, Body, OneShort, Longer, Nothing };
constexpr int kHoldings = 5;
constexpr size_t kLongerBy = 5;
// The holding a header byte asks for, by the file's kind. A header cut short
// (its bytes read as 0) gives pictures and masks of exactly the length read,
// and no sheets: a sheet is 64 KB to decode, and most runs should stay quick.
const Holding kHoldingOf[3][kHoldings] = {
    {Holding::Nothing, Holding::Exact, Holding::Body, Holding::OneShort, Holding::Longer},
    {Holding::Exact, Holding::Body, Holding::OneShort, Holding::Longer, Holding::Nothing},
    {Holding::Exact, Holding::Body, Holding::OneShort, Holding::Longer, Holding::Nothing},
};

size_t LengthRead(const WeaponFile& f) {
  const size_t cells = static_cast<size_t>(f.side) * f.side;
  return f.kind == Kind::Mask ? cells : kImagePixelOffset + cells;
}

const void* BufferOf(const WeaponFile& f) {
  switch (f.kind) {
    case Kind::Sheet: return BlastSheets[f.set];
    case Kind::Picture: return WeaponPictures[f.set][f.which];
    case Kind::Mask: return WeaponMasks[f.set][f.which];
  }
  return nullptr;
}

// The entries the header asks for; absent ones are left out.
struct Archive {
  std::vector<std::vector<uint8_t>> bytes;
  std::vector<bool> present;
};

Archive MakeEntries(const uint8_t modes[kFileCount], const uint8_t* body, size_t bodySize) {
  Archive a;
  for (int k = 0; k < kFileCount; ++k) {
    const Holding holding = kHoldingOf[static_cast<int>(kFiles[k].kind)][modes[k] % kHoldings];
    const size_t full = LengthRead(kFiles[k]), start = modes[k] / kHoldings * 13;
    const size_t lengths[] = {full, bodySize, full - 1, full + kLongerBy, 0};
    const size_t length = lengths[static_cast<int>(holding)];
    a.present.push_back(holding != Holding::Nothing);
    a.bytes.push_back(holding == Holding::Body ? std::vector<uint8_t>(body, body + bodySize)
                                               : Repeated(body, bodySize, length, start));
  }
  return a;
}

void WriteEntries(const Archive& a) {
  std::vector<FuzzEntry> entries;
  for (int k = 0; k < kFileCount; ++k) {
    if (a.present[k]) entries.push_back({kFiles[k].name, a.bytes[k].data(), a.bytes[k].size()});
  }
  const std::string indexPath = ScratchFolder() + "/w.idx";
  const std::string dataPath = ScratchFolder() + "/w.dat";
  WriteFuzzArchive(indexPath, dataPath, entries);
  ResetArchives();
  OpenArchive(indexPath.c_str(), dataPath.c_str(), 1);
}

bool AllZero(const void* buffer, size_t bytes) {
  static const std::vector<uint8_t> zeros(kBlastSheetBytes);
  return bytes <= zeros.size() && std::memcmp(buffer, zeros.data(), bytes) == 0;
}

// A picture as the file says: colour-mapped, bottom row first.
void CheckPicture(const WeaponFile& f, const std::vector<uint8_t>& file, const uint16_t* pixels) {
  const int side = f.side;
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const uint8_t index = file[kImagePixelOffset + static_cast<size_t>(side - 1 - r) * side + c];
      const uint8_t* map = file.data() + kImageMapOffset + 3 * index;
      if (pixels[r * side + c] != ImageColour(map[0], map[1], map[2])) std::abort();
    }
  }
}

// A mask is the entry's bytes as far as they go; the rest stays empty.
void CheckMask(const WeaponFile& f, const std::vector<uint8_t>& file, bool present, const uint8_t* mask) {
  const size_t cells = LengthRead(f);
  const size_t copied = present ? std::min(cells, file.size()) : 0;
  if (copied && std::memcmp(mask, file.data(), copied) != 0) std::abort();
  if (!AllZero(mask + copied, cells - copied)) std::abort();
}

void CheckBuffers(const Archive& a) {
  for (int k = 0; k < kFileCount; ++k) {
    const WeaponFile& f = kFiles[k];
    const void* buffer = BufferOf(f);
    if (!buffer) std::abort();
    if (f.kind == Kind::Mask) {
      CheckMask(f, a.bytes[k], a.present[k], static_cast<const uint8_t*>(buffer));
    } else if (a.present[k] && a.bytes[k].size() >= LengthRead(f)) {
      CheckPicture(f, a.bytes[k], static_cast<const uint16_t*>(buffer));
    } else if (!AllZero(buffer, static_cast<size_t>(f.side) * f.side * sizeof(uint16_t))) {
      std::abort();
    }
  }
}

struct BlastPlace {
  int32_t weapon;   // catalogue record
  int32_t cx, cy;   // crater centre, off the map too
  uint8_t ground;   // the flat landscape's height
  CameraRecord camera;
  uint8_t depthFill;
};

BlastPlace ReadBlastPlace(FuzzReader* in) {
  BlastPlace p{};
  p.weapon = in->Byte() % kCatalogueRecords;
  p.cx = in->Within(-140, kMapSize + 140);
  p.cy = in->Within(-140, kMapSize + 140);
  p.ground = in->Byte();
  p.camera.lookX = p.cx * kWorldUnitsPerCell;
  p.camera.lookY = p.cy * kWorldUnitsPerCell;
  p.camera.yaw = in->Byte();
  p.camera.backDistance = 50 + 40 * in->Byte();
  p.camera.eyeHeight = 32 * (p.ground + in->Byte());
  p.camera.horizon = -static_cast<int32_t>(in->Byte()) - 60;
  p.camera.viewWidth = kViewSize;
  p.camera.viewHeight = kViewSize;
  p.depthFill = in->Byte();
  return p;
}

// Outside the mask's square nothing changes; inside, the ground sinks by the
// hole mask's depth, never below 0 (the burn there is the colours' own).
void CheckCrater(const WeaponDef& w, const BlastPlace& p) {
  static std::vector<uint8_t> heights(kMapCells);
  static std::vector<uint16_t> colours(kMapCells);
  std::memset(heights.data(), p.ground, kMapCells);
  std::fill(colours.begin(), colours.end(), kFlatColour);
  const int32_t x0 = p.cx - (w.maskW >> 1), y0 = p.cy - (w.maskH >> 1);
  for (int32_t row = std::max(y0, 0); row < std::min(y0 + w.maskH, kMapSize); ++row) {
    for (int32_t col = std::max(x0, 0); col < std::min(x0 + w.maskW, kMapSize); ++col) {
      const int32_t cell = col + kMapSize * row;
      heights[cell] = static_cast<uint8_t>(std::max(0, p.ground - w.holeMask[(row - y0) * w.maskW + (col - x0)]));
      colours[cell] = ColourMap[cell];
    }
  }
  if (std::memcmp(heights.data(), HeightMap, kMapCells) != 0) std::abort();
  if (std::memcmp(colours.data(), ColourMap, kMapCells * sizeof(uint16_t)) != 0) std::abort();
}

void CutAndCheckCrater(const BlastPlace& p) {
  const WeaponDef& w = WeaponCatalogue[p.weapon];
  std::memset(HeightMap, p.ground, kMapCells);
  std::fill(ColourMap, ColourMap + kMapCells, kFlatColour);
  if (!w.holeMask || !w.burnMask) return;
  CutCrater(w.holeMask, w.burnMask, w.maskW, w.maskH, p.cx, p.cy);
  CheckCrater(w, p);
}

// Every frame of the weapon's sheet (and of each sheet) in front of the
// crater; a blast draws pixels but never a depth.
void DrawAndCheckBlasts(BlastPlace p) {
  static std::vector<uint16_t> pixels(kViewPixels);
  static std::vector<uint32_t> depths(kViewPixels), before(kViewPixels);
  std::memset(depths.data(), p.depthFill, depths.size() * sizeof(uint32_t));
  before = depths;
  p.camera.pixels = pixels.data();
  p.camera.depthBuffer = depths.data();
  const WeaponDef& w = WeaponCatalogue[p.weapon];
  const Point3 point{p.camera.lookX, p.camera.lookY, p.ground + w.blastLift};
  const uint16_t* sheets[] = {w.blastImage, BlastSheets[0], BlastSheets[1], BlastSheets[2], BlastSheets[3]};
  for (const uint16_t* sheet : sheets) {
    for (int frame = 0; frame < kBlastFrames; ++frame) DrawBlast(p.camera, point, sheet, w.blastLift, frame);
  }
  if (depths != before) std::abort();
  for (const uint16_t* image : {w.flightImage1, w.flightImage2}) {
    DrawSpriteScaled(pixels.data(), depths.data(), image, 0, w.imageW, w.imageH, 40, 40, 120, 130);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  static bool ready = [] {
    ReserveBuffers();
    BuildAngleTables();
    return !LowMemory;
  }();
  if (!ready) std::abort();

  FuzzReader in(input, size);
  const BlastPlace place = ReadBlastPlace(&in);
  uint8_t modes[kFileCount];
  for (uint8_t& mode : modes) mode = in.Byte();
  const Archive archive = MakeEntries(modes, in.Rest(), in.RestSize());
  WriteEntries(archive);

  for (uint16_t* sheet : BlastSheets) std::memset(sheet, 0, kBlastSheetBytes);
  BuildWeaponCatalogue();
  if (LowMemory) std::abort();
  CheckBuffers(archive);
  CutAndCheckCrater(place);
  DrawAndCheckBlasts(place);
  ReleaseWeaponCatalogue();
  ResetArchives();
  return 0;
}
