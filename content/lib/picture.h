// Pictures as the generator draws them, and their way into the game's
// colour-mapped TGA entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Straight (not premultiplied) 0xAARRGGBB pixels, row-major, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;

  Picture() = default;
  Picture(int w, int h, uint32_t fill = 0xFF000000u) : width(w), height(h), argb(static_cast<size_t>(w) * h, fill) {}
  uint32_t& At(int x, int y) { return argb[static_cast<size_t>(y) * width + x]; }
  uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// Lays straight-alpha `over` onto the opaque `under` of the same size, each
// pixel mixed by over's alpha; `under` stays opaque.
void BlendOnto(Picture* under, const Picture& over);

// How a picture's transparent colour is kept.
struct PictureFormat {
  // The RGB565 value the game skips when it draws this picture keyed: no
  // opaque pixel may come out as this value.
  uint16_t key = 0x001F;
  // Pixels with alpha below 128 become the key. When false the picture must
  // be fully opaque (the generator fails otherwise).
  bool keyed = false;
  // Error diffusion for pictures with gradients; off for flat artwork.
  bool dither = true;
};

// The RGB565 value of an 8-bit colour, as the game converts colour maps.
uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b);
// The 8-bit colour whose conversion is exactly `value`.
void Expand565(uint16_t value, uint8_t* r, uint8_t* g, uint8_t* b);

// A quantised picture: up to 256 colours and one index a pixel.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> palette;  // RGB565 values, at most 256
  std::vector<uint8_t> indices;   // row-major, top row first
};

// Reduces the picture to 256 colours (the key one of them, when the picture
// is keyed), median cut over RGB565 with optional Floyd-Steinberg dithering.
// Returns 0, with a message in `error`, when the picture breaks its format.
int QuantisePicture(const Picture& picture, const PictureFormat& format, IndexedPicture* out, std::string* error);

// The TGA file the game loads: type 1, 256 colour-map entries of 24 bits,
// lower-left origin, no ID, no footer.
std::vector<uint8_t> EncodeTga(const IndexedPicture& picture);

// The RGB565 pixels the game gets from the picture (row-major, top first).
std::vector<uint16_t> DecodeIndexed(const IndexedPicture& picture);
