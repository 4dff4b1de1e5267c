// Pictures and sprite sets from outside. The first two input bytes give the
// length of a part A, the rest is part B. The archive holds B as a picture and
// as the red pixels and blue index, A as the red index and blue pixels; each
// entry packed with a plain 8-bit code so the loaders see the bytes as given.
// A load must never reach past its destination, a refused picture must leave
// it untouched, and every frame called drawable must lie in its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "resources/image.h"

namespace {

void CheckImage(int w, int h, size_t entrySize) {
  const uint16_t untouched = 0x5A5A;
  std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, untouched);
  int loaded = LoadImage("pic.tga", w, h, pixels.data());
  if (loaded && entrySize < kImagePixelOffset + pixels.size()) std::abort();
  if (!loaded) {
    for (uint16_t p : pixels) {
      if (p != untouched) std::abort();
    }
  }
}

void CheckFrames(const SpriteSet& set) {
  if (set.frameCount > (kSpriteIndexBytes - kSpriteIndexHeader) / sizeof(SoldierFrame)) std::abort();
  if (set.pixelCount > kSpritePixelCapacity) std::abort();
  uint32_t sum = 0;
  for (int record = -1; record <= static_cast<int>(kSpriteIndexSlots); ++record) {
    if (!SpriteFrameDrawable(set, record)) continue;
    const SoldierFrame& f = set.frames[record];
    const uint16_t* first = set.pixels + f.pixelOffset;
    // The drawing code reads every pixel of the frame.
    for (int32_t i = 0; i < f.width * f.height; ++i) sum += first[i];
  }
  volatile uint32_t keep = sum;
  (void)keep;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 2) return 0;
  size_t aSize = input[0] | input[1] << 8;
  if (aSize > size - 2) aSize = size - 2;
  const uint8_t* a = input + 2;
  const uint8_t* b = a + aSize;
  size_t bSize = size - 2 - aSize;
  std::string indexPath = ScratchFolder() + "/i.idx";
  std::string dataPath = ScratchFolder() + "/i.dat";
  WriteFuzzArchive(indexPath, dataPath,
               {{"pic.tga", b, bSize},
                {"spriteblue.idx", b, bSize},
                {"spriteblue.raw", a, aSize},
                {"spritered.idx", a, aSize},
                {"spritered.raw", b, bSize}});

  ResetArchives();
  OpenArchive(indexPath.c_str(), dataPath.c_str(), 1);
  const int sizes[][2] = {{1, 1}, {3, 2}, {16, 16}, {1 + input[0] % 64, 1 + input[1] % 64}, {0, 5}};
  for (const auto& s : sizes) CheckImage(s[0], s[1], bSize);
  uint8_t mask[64];
  LoadMask("pic.tga", mask, sizeof mask);

  static std::vector<uint16_t> red(kSpritePixelCapacity), blue(kSpritePixelCapacity);
  RedSprites = SpriteSet{};
  BlueSprites = SpriteSet{};
  RedSprites.pixels = red.data();
  BlueSprites.pixels = blue.data();
  LoadSpriteSets();
  CheckFrames(RedSprites);
  CheckFrames(BlueSprites);
  RedSprites = SpriteSet{};
  BlueSprites = SpriteSet{};
  ResetArchives();
  return 0;
}
