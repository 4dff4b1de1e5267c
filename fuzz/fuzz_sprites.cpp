// Soldier sprite sets from outside. After an eight-byte header the input is
// "spritered.idx" (its length in the header's first two bytes) and then
// "spritered.raw". The loader must bring exactly what the entries hold, up to
// its buffers; then every record it calls drawable is drawn from a pixel run
// cut to what was really loaded, so a frame reaching past it is caught, and
// DrawSoldier draws a red soldier in every walk frame and direction the
// battle can ask for (and the ones past the table a damaged save could name).
//
// Header: index length (2 bytes), camera distance, feet row, then the left,
// top, width and height of the box the records are stretched onto.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "resources/archive.h"
#include "resources/image.h"
#include "terrain/angle_tables.h"
#include "view/billboards.h"
#include "view/camera.h"

namespace {
constexpr int kFrameRows = 220;  // DrawSoldier's pixels are a whole frame: the minimap lies under the view
constexpr int32_t kSoldierX = 65536, kSoldierY = 65536, kSoldierZ = 100;
constexpr int kWalkFrames = 8;     // 0 ... 5 in play; 6 and 7 name records past the table
constexpr int kDirections = 12;    // the sprite's views around a soldier
constexpr int kDirectionStep = 21;  // heading units between two of them

struct View {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kViewSize * kFrameRows);
  std::vector<uint32_t> depths = std::vector<uint32_t>(kViewPixels);
  void ClearDepths() { std::memset(depths.data(), 0xFF, depths.size() * sizeof(uint32_t)); }
};

struct Header {
  size_t indexSize;
  int32_t backDistance;  // 1000 ... 26500: soldiers from about 190 down to 7 rows tall
  int32_t feetRow;
  int64_t x0, y0, x1, y1;  // the box records are stretched onto, partly off the view or empty too
};

Header ReadHeader(FuzzReader* in) {
  Header h{};
  h.indexSize = in->Byte();
  h.indexSize |= static_cast<size_t>(in->Byte()) << 8;
  h.backDistance = 1000 + 100 * in->Byte();
  h.feetRow = 10 + in->Byte() % 166;
  h.x0 = static_cast<int8_t>(in->Byte()) * 2;
  h.y0 = static_cast<int8_t>(in->Byte()) * 2;
  h.x1 = h.x0 + in->Byte() - 8;
  h.y1 = h.y0 + in->Byte() - 8;
  return h;
}

// What LoadSpriteSet must have brought from entries of these sizes.
void CheckCounts(const SpriteSet& set, size_t indexSize, size_t rawSize) {
  const size_t pixels = std::min<size_t>(rawSize, kSpritePixelBytes) / 2;
  const size_t table = std::min<size_t>(indexSize, kSpriteIndexBytes);
  const size_t frames = table > kSpriteIndexHeader ? (table - kSpriteIndexHeader) / sizeof(SoldierFrame) : 0;
  if (set.pixelCount != pixels || set.frameCount != frames) std::abort();
}

// The loaded pixels alone in a block of their own size: a read past them is
// a read past the block.
std::vector<uint16_t> CutToLoaded(const SpriteSet& set) {
  std::vector<uint16_t> exact(std::max<uint32_t>(set.pixelCount, 1));
  std::memcpy(exact.data(), set.pixels, set.pixelCount * sizeof(uint16_t));
  return exact;
}

void DrawEveryRecord(const SpriteSet& set, const Header& h, View* view) {
  for (int record = -1; record <= static_cast<int>(kSpriteIndexSlots); ++record) {
    if (!SpriteFrameDrawable(set, record)) continue;
    const SoldierFrame& f = set.frames[record];
    if (!FrameInsidePixels(f, set.pixelCount)) std::abort();
    view->ClearDepths();
    DrawSpriteScaled(view->pixels.data(), view->depths.data(), set.pixels + f.pixelOffset, 1, f.width, f.height,
                     h.x0, h.y0, h.x1, h.y1);
  }
}

// A camera straight behind soldier 0, its feet on row feetRow.
CameraRecord CameraOnSoldier(const Header& h, View* view) {
  CameraRecord camera{};
  camera.lookX = kSoldierX;
  camera.lookY = kSoldierY;
  camera.eyeHeight = kSoldierZ * 32;
  camera.backDistance = h.backDistance;
  camera.horizon = -120 - h.feetRow;
  camera.viewWidth = kViewSize;
  camera.viewHeight = kViewSize;
  camera.depthBuffer = view->depths.data();
  camera.pixels = view->pixels.data();
  return camera;
}

void DrawEverySoldierFrame(const Header& h, View* view) {
  BattleState.soldierCount = 2;
  BattleState.currentSoldier = 1;
  Soldier& s = BattleState.soldiers[0];
  s = Soldier{};
  s.team = Team::Red;
  s.alive = 1;
  s.health = 100;
  s.x = kSoldierX;
  s.y = kSoldierY;
  s.z = kSoldierZ;
  const CameraRecord camera = CameraOnSoldier(h, view);
  for (int walk = 0; walk < kWalkFrames; ++walk) {
    for (int direction = 0; direction < kDirections; ++direction) {
      s.walkFrame = walk;
      s.facing = (camera.yaw + kDirectionStep * direction + kDirectionStep / 2) & 255;
      view->ClearDepths();
      DrawSoldier(camera, 0);
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  static bool ready = [] {
    BuildAngleTables();
    return true;
  }();
  (void)ready;
  static std::vector<uint16_t> loadBuffer(kSpritePixelCapacity);
  static View view;

  FuzzReader in(input, size);
  const Header h = ReadHeader(&in);
  const uint8_t* index = in.Rest();
  const size_t indexSize = std::min(h.indexSize, in.RestSize());
  const uint8_t* raw = index + indexSize;
  const size_t rawSize = in.RestSize() - indexSize;
  const std::string indexPath = ScratchFolder() + "/s.idx";
  const std::string dataPath = ScratchFolder() + "/s.dat";
  WriteFuzzArchive(indexPath, dataPath, {{"spritered.idx", index, indexSize}, {"spritered.raw", raw, rawSize}});
  ResetArchives();
  OpenArchive(indexPath.c_str(), dataPath.c_str(), 1);

  RedSprites = SpriteSet{};
  BlueSprites = SpriteSet{};
  RedSprites.pixels = loadBuffer.data();
  LoadSpriteSets();
  CheckCounts(RedSprites, indexSize, rawSize);
  if (BlueSprites.pixelCount != 0 || BlueSprites.frameCount != 0) std::abort();

  std::vector<uint16_t> loaded = CutToLoaded(RedSprites);
  RedSprites.pixels = loaded.data();
  DrawEveryRecord(RedSprites, h, &view);
  DrawEverySoldierFrame(h, &view);
  RedSprites = SpriteSet{};
  ResetArchives();
  return 0;
}
