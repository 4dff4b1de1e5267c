/*
 * Reduces ARGB pictures to a palette of at most 256 RGB565 colours, and encodes or decodes the
 * result. QuantisePicture counts the colours and keeps them all if they fit, or lets MedianCut
 * choose fewer; MapPixels then gives each pixel its index. In keyed pictures index 0 is the key
 * colour and means transparent, so opaque colours are moved off the key and the nearest-colour
 * search starts behind it. BlendOnto stands apart and lays one ARGB picture over another.
 */
#include "picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

// Repeats the top bits in the empty low ones, so the full range is reached: 31 becomes 248 | 7 =
// 255, and 0 stays 0.
void Expand565(uint16_t value, uint8_t* r, uint8_t* g, uint8_t* b) {
  int r5 = (value >> 11) & 31, g6 = (value >> 5) & 63, b5 = value & 31;
  *r = static_cast<uint8_t>((r5 << 3) | (r5 >> 2));
  *g = static_cast<uint8_t>((g6 << 2) | (g6 >> 4));
  *b = static_cast<uint8_t>((b5 << 3) | (b5 >> 2));
}

// Pixels are paired by their place in the arrays, so both pictures need the same width to line up.
void BlendOnto(Picture* under, const Picture& over) {
  for (size_t i = 0; i < over.argb.size() && i < under->argb.size(); ++i) {
    const uint32_t a = over.argb[i] >> 24;
    // A fully clear pixel leaves the one below alone, alpha included; any other makes the result
    // opaque.
    if (a == 0) continue;
    const uint32_t below = under->argb[i], above = over.argb[i];
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
      const uint32_t u = (below >> shift) & 255, o = (above >> shift) & 255;
      // The division rounds down: 200 over 100 at alpha 128 gives 38300 / 255 = 150.
      out |= ((o * a + u * (255 - a)) / 255) << shift;
    }
    under->argb[i] = out;
  }
}

namespace {
// The nearest colour that is not the key: the lowest green bit flipped.
uint16_t AwayFromKey(uint16_t value, uint16_t key) { return value == key ? value ^ 0x0020 : value; }

bool IsOpaque(uint32_t argb) { return (argb >> 24) >= 128; }

uint16_t PixelTo565(uint32_t argb) {
  return Rgb565(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb));
}

struct Weighted {
  uint16_t colour;
  uint32_t count;
};

std::array<int, 3> Channels(uint16_t colour) {
  uint8_t r, g, b;
  Expand565(colour, &r, &g, &b);
  return {r, g, b};
}

// Perceptual weights for red, green and blue when comparing colours.
constexpr int kWeight[3] = {3, 4, 2};

struct Box {
  std::vector<Weighted> colours;
  int channel = 0;  // the widest one
  int range = 0;    // its weighted spread
};

void Measure(Box* box) {
  // Starting at -1 lets a box of one colour, with spread 0, still record a channel. The weights
  // decide close cases: a green spread of 70 (280) beats a red one of 90 (270).
  box->range = -1;
  for (int c = 0; c < 3; ++c) {
    int low = 255, high = 0;
    for (const Weighted& w : box->colours) {
      int v = Channels(w.colour)[c];
      low = std::min(low, v);
      high = std::max(high, v);
    }
    int range = (high - low) * kWeight[c];
    if (range > box->range) {
      box->range = range;
      box->channel = c;
    }
  }
}

// Splits the box at the population median of its widest channel.
void Split(Box* box, Box* other) {
  int channel = box->channel;
  std::sort(box->colours.begin(), box->colours.end(), [channel](const Weighted& a, const Weighted& b) {
    int va = Channels(a.colour)[channel], vb = Channels(b.colour)[channel];
    // Equal channel values are ordered by the whole colour, so the result does not depend on how
    // the sort treats ties.
    return va != vb ? va < vb : a.colour < b.colour;
  });
  uint64_t total = 0;
  for (const Weighted& w : box->colours) total += w.count;
  uint64_t running = 0;
  size_t cut = 1;
  // Needs two or more colours. Stopping before the last one leaves something in both halves: with
  // counts 1, 1 and 10 the half is never reached and cut ends at 2.
  for (size_t i = 0; i + 1 < box->colours.size(); ++i) {
    running += box->colours[i].count;
    cut = i + 1;
    if (running * 2 >= total) break;
  }
  other->colours.assign(box->colours.begin() + static_cast<long>(cut), box->colours.end());
  box->colours.resize(cut);
  Measure(box);
  Measure(other);
}

// Each colour weighs as much as the pixels that use it. The box must not be empty, or total would
// be 0.
uint16_t Mean(const Box& box) {
  double sum[3] = {0, 0, 0};
  double total = 0;
  for (const Weighted& w : box.colours) {
    std::array<int, 3> v = Channels(w.colour);
    for (int c = 0; c < 3; ++c) sum[c] += v[c] * static_cast<double>(w.count);
    total += w.count;
  }
  auto channel = [&](int c) { return static_cast<uint8_t>(std::lround(sum[c] / total)); };
  return Rgb565(channel(0), channel(1), channel(2));
}

std::vector<uint16_t> MedianCut(const std::map<uint16_t, uint32_t>& histogram, size_t colours) {
  std::vector<Box> boxes(1);
  for (const auto& [colour, count] : histogram) boxes[0].colours.push_back({colour, count});
  Measure(&boxes[0]);
  while (boxes.size() < colours) {
    // The number of boxes serves as "none found yet", since no index can equal it.
    size_t widest = boxes.size();
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].colours.size() < 2) continue;
      if (widest == boxes.size() || boxes[i].range > boxes[widest].range) widest = i;
    }
    // Each box is down to one colour, so the palette stays smaller than asked.
    if (widest == boxes.size()) break;
    Box other;
    Split(&boxes[widest], &other);
    // Added only after Split has finished, because push_back may move the boxes that Split works
    // on through a pointer.
    boxes.push_back(std::move(other));
  }
  std::vector<uint16_t> palette;
  for (const Box& box : boxes) palette.push_back(Mean(box));
  return palette;
}

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d += kWeight[c] * (a[c] - b[c]) * (a[c] - b[c]);
  return d;
}

// Searches the palette once for each RGB565 colour and remembers the answer, with -1 for not yet
// searched. The palette must not change while the finder is in use, or remembered indices would be
// stale.
struct NearestFinder {
  const std::vector<uint16_t>& palette;
  size_t first;  // entries before it are not for opaque pixels (the key)
  std::vector<int16_t> cache = std::vector<int16_t>(65536, -1);

  uint8_t Find(int r, int g, int b) {
    // Carried dither error can push a channel outside 0 to 255, so it is clamped before the
    // narrowing cast.
    uint16_t colour = Rgb565(static_cast<uint8_t>(std::clamp(r, 0, 255)), static_cast<uint8_t>(std::clamp(g, 0, 255)),
                             static_cast<uint8_t>(std::clamp(b, 0, 255)));
    if (cache[colour] >= 0) return static_cast<uint8_t>(cache[colour]);
    std::array<int, 3> want = Channels(colour);
    size_t best = first;
    int bestDistance = -1;
    for (size_t i = first; i < palette.size(); ++i) {
      int d = Distance(want, Channels(palette[i]));
      // Only a strictly smaller distance replaces the best, so the lowest index wins a tie.
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    cache[colour] = static_cast<int16_t>(best);
    return static_cast<uint8_t>(best);
  }
};

void MapPixels(const Picture& picture, const PictureFormat& format, size_t first, bool dither,
               IndexedPicture* out) {
  NearestFinder nearest{out->palette, first};
  const int w = picture.width, h = picture.height;
  // Error carried to this row and the next, per channel.
  std::vector<float> error(static_cast<size_t>(w + 2) * 3 * 2, 0.0f);
  // Two rows take turns by the lowest bit of row. Each has a spare column at both ends, so x - 1
  // and x + 1 need no edge tests.
  auto carried = [&](int row, int x, int c) -> float& { return error[((row & 1) * (w + 2) + x + 1) * 3 + c]; };
  for (int y = 0; y < h; ++y) {
    for (int x = -1; x <= w; ++x) {
      // The next row's slots still hold the error from row y - 1, so they are zeroed before this
      // row adds to them.
      for (int c = 0; c < 3; ++c) carried(y + 1, x, c) = 0.0f;
    }
    for (int x = 0; x < w; ++x) {
      uint32_t argb = picture.At(x, y);
      size_t at = static_cast<size_t>(y) * w + x;
      // Transparent pixels neither use the error carried to them nor pass any on.
      if (format.keyed && !IsOpaque(argb)) {
        out->indices[at] = 0;
        continue;
      }
      // Must be adjusted in the same way as in the histogram, so that with an exact palette the
      // search finds this very colour.
      uint16_t exact = AwayFromKey(PixelTo565(argb), format.key);
      uint8_t er, eg, eb;
      Expand565(exact, &er, &eg, &eb);
      // Dither from the 8-bit artwork, so gradients finer than RGB565 survive.
      float want[3] = {static_cast<float>((argb >> 16) & 255), static_cast<float>((argb >> 8) & 255),
                       static_cast<float>(argb & 255)};
      if (!dither) {
        out->indices[at] = nearest.Find(er, eg, eb);
        continue;
      }
      for (int c = 0; c < 3; ++c) want[c] += carried(y, x, c);
      uint8_t index = nearest.Find(static_cast<int>(std::lround(want[0])), static_cast<int>(std::lround(want[1])),
                                   static_cast<int>(std::lround(want[2])));
      out->indices[at] = index;
      std::array<int, 3> got = Channels(out->palette[index]);
      for (int c = 0; c < 3; ++c) {
        float e = want[c] - static_cast<float>(got[c]);
        // Floyd-Steinberg weights, which add up to 16/16: an error of 16 sends 7 to the right and
        // 3, 5 and 1 to the row below. Pixels must be visited left to right and top to bottom for
        // it to arrive in time.
        carried(y, x + 1, c) += e * 7.0f / 16.0f;
        carried(y + 1, x - 1, c) += e * 3.0f / 16.0f;
        carried(y + 1, x, c) += e * 5.0f / 16.0f;
        carried(y + 1, x + 1, c) += e * 1.0f / 16.0f;
      }
    }
  }
}
}  // namespace

int QuantisePicture(const Picture& picture, const PictureFormat& format, IndexedPicture* out, std::string* error) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.argb.size() != static_cast<size_t>(picture.width) * picture.height) {
    if (error) *error = "picture has no pixels";
    return 0;
  }
  std::map<uint16_t, uint32_t> histogram;
  // This pass can still refuse the picture, so it runs before *out is changed.
  for (uint32_t argb : picture.argb) {
    if (!IsOpaque(argb)) {
      if (!format.keyed) {
        if (error) *error = "transparent pixel in an opaque picture";
        return 0;
      }
      continue;
    }
    ++histogram[AwayFromKey(PixelTo565(argb), format.key)];
  }
  out->width = picture.width;
  out->height = picture.height;
  out->indices.assign(picture.argb.size(), 0);
  out->palette.clear();
  if (format.keyed) out->palette.push_back(format.key);
  const size_t first = out->palette.size();
  // 255 colours when index 0 is taken by the key, otherwise 256.
  const size_t room = 256 - first;
  bool exact = histogram.size() <= room;
  if (exact) {
    for (const auto& entry : histogram) out->palette.push_back(entry.first);
  } else {
    // An averaged colour can land on the key even though no counted colour does, so it is moved
    // off again.
    for (uint16_t colour : MedianCut(histogram, room)) out->palette.push_back(AwayFromKey(colour, format.key));
  }
  if (out->palette.size() == first) out->palette.push_back(AwayFromKey(0, format.key));  // all transparent
  // An exact palette leaves no error beyond RGB565 to spread, so dithering is skipped.
  MapPixels(picture, format, first, format.dither && !exact, out);
  return 1;
}

std::vector<uint8_t> EncodeTga(const IndexedPicture& picture) {
  // An 18-byte header, 256 palette entries of 3 bytes, then one byte a pixel from offset 786.
  std::vector<uint8_t> file(18 + 768 + picture.indices.size(), 0);
  file[1] = 1;  // a colour map
  file[2] = 1;  // uncompressed, colour-mapped
  file[5] = 0;  // colour map: 256 entries from index 0
  file[6] = 1;
  file[7] = 24;
  // Sizes are 16-bit, low byte first, so neither side may exceed 65535.
  file[12] = static_cast<uint8_t>(picture.width & 255);
  file[13] = static_cast<uint8_t>(picture.width >> 8);
  file[14] = static_cast<uint8_t>(picture.height & 255);
  file[15] = static_cast<uint8_t>(picture.height >> 8);
  file[16] = 8;  // bits a pixel; descriptor 0: lower-left origin
  for (size_t i = 0; i < picture.palette.size() && i < 256; ++i) {
    uint8_t r, g, b;
    Expand565(picture.palette[i], &r, &g, &b);
    // Palette entries are stored blue, green, red; those past the end of the palette stay black.
    file[18 + i * 3 + 0] = b;
    file[18 + i * 3 + 1] = g;
    file[18 + i * 3 + 2] = r;
  }
  const size_t w = static_cast<size_t>(picture.width);
  for (int row = 0; row < picture.height; ++row) {
    // With the origin at the lower left, the picture's last row is written first.
    const uint8_t* source = &picture.indices[static_cast<size_t>(picture.height - 1 - row) * w];
    std::copy(source, source + w, file.begin() + 786 + static_cast<long>(row * w));
  }
  return file;
}

// Each index must be below the palette size, as MapPixels leaves them. Transparent pixels of a
// keyed picture come out as the key colour.
std::vector<uint16_t> DecodeIndexed(const IndexedPicture& picture) {
  std::vector<uint16_t> pixels(picture.indices.size());
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = picture.palette[picture.indices[i]];
  return pixels;
}
