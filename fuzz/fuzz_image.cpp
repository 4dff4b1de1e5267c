// Pictures and sprite sets from outside. The first two input bytes give the
// length of a part A, the rest is part B. The archive holds B as a picture and
// as the red pixels and blue index, A as the red index and blue pixels; each
// entry packed with a plain 8-bit code so the loaders see the bytes as given.
// A load must never reach past its destination, a refused picture must leave
// it untouched, and every frame called drawable must lie in its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resources/archive.h"
#include "resources/image.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Made once and removed at exit; kept on the heap so it outlives the exit.
const std::string& Folder() {
  static const std::string* folder = [] {
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/dravlens-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return new std::string(pattern);
  }();
  return *folder;
}

void Write(const std::string& path, const Bytes& bytes) {
  PlatformFile* file = PlatformCreateWrite(path.c_str());
  if (!file) std::abort();
  PlatformWrite(file, bytes.data(), bytes.size());
  PlatformClose(file);
}

void PutLe32(Bytes& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// A complete tree of depth 8, bit 0 at the root: each stream byte is one byte.
uint8_t AddNode(Bytes& nodes, int depth, int prefix) {
  uint8_t node[3];
  if (depth == 7) {
    node[0] = static_cast<uint8_t>(prefix);
    node[1] = static_cast<uint8_t>(prefix | 0x80);
    node[2] = 3;
  } else {
    node[0] = AddNode(nodes, depth + 1, prefix);
    node[1] = AddNode(nodes, depth + 1, prefix | 1 << depth);
    node[2] = 0;
  }
  nodes.insert(nodes.end(), node, node + 3);
  return static_cast<uint8_t>(nodes.size() / 3 - 1);
}

const Bytes& PlainTree() {
  static Bytes nodes = [] {
    Bytes made;
    AddNode(made, 0, 0);
    return made;
  }();
  return nodes;
}

struct Entry {
  const char* name;  // in name order
  const uint8_t* bytes;
  size_t size;
};

void WriteArchive(const std::string& indexPath, const std::string& dataPath, const std::vector<Entry>& entries) {
  Bytes index, data;
  for (const Entry& e : entries) {
    char name[kIndexNameSize] = {};
    std::strncpy(name, e.name, kIndexNameSize - 1);
    index.insert(index.end(), name, name + kIndexNameSize);
    PutLe32(index, static_cast<uint32_t>(data.size()));
    PutLe32(index, static_cast<uint32_t>(kStoredHeaderSize + PlainTree().size() + e.size));
    data.push_back(static_cast<uint8_t>(PlainTree().size() / kCodeNodeSize));
    PutLe32(data, static_cast<uint32_t>(e.size));
    data.insert(data.end(), PlainTree().begin(), PlainTree().end());
    data.insert(data.end(), e.bytes, e.bytes + e.size);
  }
  Write(indexPath, index);
  Write(dataPath, data);
}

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
  std::string indexPath = Folder() + "/i.idx";
  std::string dataPath = Folder() + "/i.dat";
  WriteArchive(indexPath, dataPath,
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
