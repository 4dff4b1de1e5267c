// Pictures, masks and the soldier sprite sets, turned from archive entries
// into the RGB565 arrays the drawing code works on.
//
// A picture entry is a colour-mapped TGA: an 18-byte header the game never
// reads (the caller knows the size), 256 colour-map entries of blue, green,
// red, then one index byte a pixel, bottom row first.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kImageMapOffset = 18;
constexpr uint32_t kImagePixelOffset = 786;
// Room for the header, the colour map and a 2-byte footer besides the pixels.
constexpr uint32_t kImageOverhead = 788;

// Colour-map entry (blue, green, red) as RGB565.
uint16_t ImageColour(uint8_t blue, uint8_t green, uint8_t red);

// Converts the picture `name` into destination (w * h pixels). 1 on success.
// A missing entry, or one too short to hold every pixel of a w x h picture,
// gives 0 and leaves the destination as it was. Bytes past 788 + w * h are
// not read.
int LoadImage(const char* name, int w, int h, uint16_t* destination);
// Copies the entry unchanged, at most `capacity` bytes. Always 1: a missing
// entry leaves the destination as it was.
int LoadMask(const char* name, void* destination, size_t capacity);

// ---- soldier sprite sets ----------------------------------------------------
// One frame of a soldier: `width` x `height` pixels starting `pixelOffset`
// pixels into its set's pixel run, rows directly after each other.
struct SoldierFrame {
  int32_t pixelOffset;
  int32_t width;
  int32_t height;
  int32_t anchor;  // horizontal placement of the frame on the soldier's spot
  int32_t spare;
};
static_assert(sizeof(SoldierFrame) == 20, "index records are stored as 20 bytes");

constexpr uint32_t kSpritePixelBytes = 132000;
constexpr uint32_t kSpritePixelCapacity = kSpritePixelBytes / 2;
constexpr uint32_t kSpriteIndexBytes = 1680;
constexpr uint32_t kSpriteIndexHeader = 4;  // a value the game ignores
constexpr uint32_t kSpriteIndexSlots = kSpriteIndexBytes / sizeof(SoldierFrame);

// A team's sprite set. The pixel buffer (kSpritePixelBytes) is reserved by
// start-up loading; the index table holds the decoded index with its header
// dropped. The counts say how much the last successful loads brought, so a
// frame is drawn only when it lies in what was really loaded.
struct SpriteSet {
  uint16_t* pixels;
  uint32_t pixelCount;  // pixels of the ".raw" entry loaded
  uint32_t frameCount;  // whole records of the ".idx" entry loaded, at most 83
  SoldierFrame frames[kSpriteIndexSlots];
};
static_assert(sizeof(SoldierFrame) * kSpriteIndexSlots == kSpriteIndexBytes,
              "the index table is 1680 bytes");
extern SpriteSet RedSprites;
extern SpriteSet BlueSprites;

// Loads "spritered.raw"/".idx" into RedSprites, then "spriteblue.raw"/".idx"
// into BlueSprites. A missing entry leaves its buffer and its count as they were.
void LoadSpriteSets();

// 1 when the frame has pixels and all of them lie in the first pixelCount
// pixels of the run.
int FrameInsidePixels(const SoldierFrame& frame, uint32_t pixelCount);
// 1 when record `record` of the set was loaded and lies inside its pixels:
// only such frames are drawn.
int SpriteFrameDrawable(const SpriteSet& set, int record);
