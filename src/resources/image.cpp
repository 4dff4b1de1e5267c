// Pictures, masks and sprite sets from the archives.
#include "resources/image.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "resources/archive.h"

// As globals both sets start zeroed: no pixel buffer and counts of 0, so SpriteFrameDrawable
// refuses every record until something is loaded.
SpriteSet RedSprites;
SpriteSet BlueSprites;

namespace {

// Reads kImagePixelOffset + w * h bytes of the file without checking; LoadImage makes sure they
// are there.
void ConvertImage(const uint8_t* file, int w, int h, uint16_t* destination) {
  uint16_t palette[256];
  const uint8_t* map = file + kImageMapOffset;
  // Converts the 256 colours once, so each pixel costs only a lookup.
  for (int i = 0; i < 256; ++i) palette[i] = ImageColour(map[3 * i], map[3 * i + 1], map[3 * i + 2]);
  // The file keeps the bottom row first.
  for (int r = 0; r < h; ++r) {
    const uint8_t* stored = file + kImagePixelOffset + static_cast<size_t>(h - 1 - r) * w;
    uint16_t* row = destination + static_cast<size_t>(r) * w;
    for (int c = 0; c < w; ++c) row[c] = palette[stored[c]];
  }
}

// Entries hold little-endian values; the buffers hold the host's.
void HostOrder16(uint16_t* values, uint32_t count) {
  if constexpr (std::endian::native == std::endian::big) {
    for (uint32_t i = 0; i < count; ++i) values[i] = static_cast<uint16_t>(values[i] << 8 | values[i] >> 8);
  } else {
    (void)values;
    (void)count;
  }
}

void HostOrder32(int32_t* values, uint32_t count) {
  if constexpr (std::endian::native == std::endian::big) {
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t v = static_cast<uint32_t>(values[i]);
      // Works on the unsigned copy, as right shifts of a negative value would drag in sign bits.
      values[i] = static_cast<int32_t>(v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24);
    }
  } else {
    (void)values;
    (void)count;
  }
}

void LoadSpriteSet(SpriteSet& set, const char* pixelName, const char* indexName) {
  // Without a pixel buffer the pixels are skipped, but the index below still loads.
  if (set.pixels && LoadEntry(pixelName, set.pixels, kSpritePixelBytes)) {
    // LastEntrySize must be read before the next LoadEntry, which brings in the index.
    set.pixelCount = LastEntrySize() / 2;
    HostOrder16(set.pixels, set.pixelCount);
  }
  if (LoadEntry(indexName, set.frames, kSpriteIndexBytes)) {
    uint32_t size = LastEntrySize();
    // Guards the unsigned subtraction: an entry of 4 bytes or fewer keeps nothing instead of
    // wrapping.
    uint32_t kept = size > kSpriteIndexHeader ? size - kSpriteIndexHeader : 0;
    uint8_t* table = reinterpret_cast<uint8_t*>(set.frames);
    // Source and target overlap, hence memmove. A full 1680-byte index keeps 1676 bytes, which is
    // 83 whole records with 16 bytes left over.
    std::memmove(table, table + kSpriteIndexHeader, kept);
    set.frameCount = kept / sizeof(SoldierFrame);
    // Treats the table as one run of 32-bit values, five to a record.
    HostOrder32(&set.frames[0].pixelOffset, set.frameCount * 5);
  }
}

}  // namespace

// Drops the low bits of each channel. Full blue alone gives 0x001F, the key colour of the blits,
// and full red alone 0xF800, the large font's key.
uint16_t ImageColour(uint8_t blue, uint8_t green, uint8_t red) {
  return static_cast<uint16_t>((red & 0xF8) << 8 | (green & 0xFC) << 3 | blue >> 3);
}

int LoadImage(const char* name, int w, int h, uint16_t* destination) {
  if (w <= 0 || h <= 0) return 0;
  size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  size_t capacity = pixels + kImageOverhead;
  uint8_t* file = static_cast<uint8_t*>(std::malloc(capacity));
  if (!file) return 0;
  // A picture cut short is as good as none: the destination stays untouched.
  int ok = LoadEntry(name, file, capacity) && LastEntrySize() >= kImagePixelOffset + pixels;
  if (ok) ConvertImage(file, w, h, destination);
  std::free(file);
  return ok;
}

int LoadMask(const char* name, void* destination, size_t capacity) {
  // The result is ignored, so a caller cannot learn from the return value whether anything was
  // loaded.
  LoadEntry(name, destination, capacity);
  return 1;
}

void LoadSpriteSets() {
  LoadSpriteSet(RedSprites, "spritered.raw", "spritered.idx");
  LoadSpriteSet(BlueSprites, "spriteblue.raw", "spriteblue.idx");
}

int FrameInsidePixels(const SoldierFrame& frame, uint32_t pixelCount) {
  if (frame.pixelOffset < 0 || frame.width <= 0 || frame.height <= 0) return 0;
  // In 64 bits neither the product nor the sum can overflow, whatever the record holds. Offset 100
  // with 10 x 20 pixels ends at 300, so pixelCount must be at least 300.
  int64_t end = static_cast<int64_t>(frame.pixelOffset) +
                static_cast<int64_t>(frame.width) * static_cast<int64_t>(frame.height);
  return end <= static_cast<int64_t>(pixelCount) ? 1 : 0;
}

int SpriteFrameDrawable(const SpriteSet& set, int record) {
  // The negative test must come before the cast, which would turn -1 into a huge index.
  if (record < 0 || static_cast<uint32_t>(record) >= set.frameCount) return 0;
  return FrameInsidePixels(set.frames[record], set.pixelCount);
}
