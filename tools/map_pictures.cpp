/*
 * Turns a map record into pictures and a settings text, and turns pictures and text of that kind
 * back into the parts of a record. Height pictures are decoded to greys and resampled to one value
 * a cell, whereas material pictures are matched to a fixed palette and settled by vote, since
 * material numbers cannot be averaged. Export paints each cell as a square block and encodes the
 * result in memory. Functions that read or check return an empty string on success and otherwise
 * the message for the player; the encoders return no bytes on failure.
 */
#include "map_pictures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "platform/platform.h"

namespace {
// Material 0 is white, so that a blank canvas is the map's first material.
constexpr uint8_t kMaterialColours[kMaterialCount][3] = {
    {255, 255, 255}, {255, 0, 0}, {0, 200, 0}, {0, 0, 255}, {255, 255, 0}};
// Limits the file as stored; the size of the decoded picture is limited separately by its sides.
constexpr size_t kMostPngBytes = 256u << 20;
constexpr int kExportSide = kRecordSize * kExportScale;
// Used only to name the last settings line in an error: 64 * (5 - 1) gives tiles-at-256, so it
// must agree with kTileLines.
constexpr int kKeyHeightStep = 64;

// Empty when both sides are within the limits. The lower limit also matters to Taps, which needs
// two samples to interpolate between.
std::string TooSmallOrLarge(const std::string& path, int w, int h) {
  const std::string size = std::to_string(w) + " x " + std::to_string(h);
  if (w < kLeastPictureSide || h < kLeastPictureSide) {
    return path + " is " + size + " pixels: a map picture needs at least " + std::to_string(kLeastPictureSide) + " x " +
           std::to_string(kLeastPictureSide);
  }
  if (w > kMostPictureSide || h > kMostPictureSide) {
    return path + " is " + size + " pixels: a map picture may be at most " + std::to_string(kMostPictureSide) +
           " on a side";
  }
  return {};
}

// The weight source sample s has in target sample k of 64, along a side of n.
// Area: the overlap of [s, s+1) with the target's share [k n/64, (k+1) n/64).
// Bilinear: the tent around the target's centre mapped onto the source.
struct Tap {
  int source;
  double weight;
};
// The weights for one k add up to 1, so greys stay within their range. For n = 96 and k = 1 the
// share is [1.5, 3): sample 1 weighs 1/3 and sample 2 weighs 2/3. With n = 64 each target takes
// its own sample whole.
std::vector<Tap> Taps(int k, int n) {
  std::vector<Tap> taps;
  if (n >= kRecordSize) {
    const double from = static_cast<double>(k) * n / kRecordSize, to = static_cast<double>(k + 1) * n / kRecordSize;
    for (int s = static_cast<int>(from); s < n && s < to; ++s) {
      const double overlap = std::min<double>(s + 1, to) - std::max<double>(s, from);
      if (overlap > 0) taps.push_back({s, overlap / (to - from)});
    }
    return taps;
  }
  // For n = 32, k = 1 gives 0.25, so samples 0 and 1 weigh 0.75 and 0.25. Targets beyond the
  // outermost sample centres are clamped to the edge, as k = 0 would give -0.25.
  const double at = std::clamp((k + 0.5) * n / kRecordSize - 0.5, 0.0, n - 1.0);
  // At the far edge `at` is n - 1, and s + 1 would lie past the end. Stepping back to n - 2 puts
  // the whole weight on the last sample instead.
  const int s = std::min(static_cast<int>(at), n - 2);
  taps.push_back({s, 1 - (at - s)});
  taps.push_back({s + 1, at - s});
  return taps;
}

// Rows must be packed without padding, which is what the stride of 0 tells libpng.
std::vector<uint8_t> EncodePng(const void* pixels, int width, int height, uint32_t format) {
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = format;
  png_alloc_size_t size = 0;
  // The first pass only measures the encoded size, the second writes into a buffer of that size;
  // both must get the same pixels and options.
  if (!png_image_write_get_memory_size(png, size, 0, pixels, 0, nullptr)) return {};
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels, 0, nullptr)) return {};
  bytes.resize(size);
  return bytes;
}

// A picture of the record's cells, each kExportScale pixels square.
template <typename Paint>
std::vector<uint8_t> CellPicture(int channels, const Paint& paint) {
  std::vector<uint8_t> pixels(static_cast<size_t>(kExportSide) * kExportSide * channels);
  for (int y = 0; y < kExportSide; ++y) {
    for (int x = 0; x < kExportSide; ++x) {
      // Integer division gives all pixels of a block the same cell, numbered row by row as in the
      // record.
      const int cell = x / kExportScale + kRecordSize * (y / kExportScale);
      paint(cell, &pixels[(static_cast<size_t>(y) * kExportSide + x) * channels]);
    }
  }
  return pixels;
}

// The position in this list is the row k of tileIds for both writing and reading, so the order
// must follow the key heights.
const char* const kTileLines[kKeyHeightCount] = {"tiles-at-0", "tiles-at-64", "tiles-at-128", "tiles-at-192",
                                                 "tiles-at-256"};
}  // namespace

// Reads a whole file of at most `most` bytes, that size included. After a false result the
// contents of `bytes` are not to be used, since a short read leaves them resized and partly
// filled.
bool ReadRegularFile(const std::string& path, size_t most, std::vector<uint8_t>* bytes) {
  PlatformFile* file = PlatformOpenRead(path.c_str());
  if (!file) return false;
  const int64_t size = PlatformFileSize(file);
  bool ok = size >= 0 && static_cast<uint64_t>(size) <= most;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    ok = PlatformRead(file, bytes->data(), bytes->size()) == bytes->size();
  }
  PlatformClose(file);
  return ok;
}

// Fills `rgb` when `colour` is set and `grey` otherwise, never both, so the caller must ask for
// the kind it will resample.
std::string ReadPicturePng(const std::string& path, bool colour, ReadPicture* picture) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, kMostPngBytes, &bytes)) return path + " cannot be read";
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    return path + " is not a PNG picture libpng can read (" + png.message + ")";
  }
  const int w = static_cast<int>(png.width), h = static_cast<int>(png.height);
  // Checked once the header is known and before memory for the pixels is taken. Leaving here skips
  // the finishing read, so libpng's state has to be freed by hand.
  if (std::string wrong = TooSmallOrLarge(path, w, h); !wrong.empty()) {
    png_image_free(&png);
    return wrong;
  }
  // Sixteen-bit greys are read as they are stored; libpng takes them as linear.
  const bool deep = !colour && (png.format & PNG_FORMAT_FLAG_LINEAR);
  png.format = colour ? PNG_FORMAT_RGB : deep ? PNG_FORMAT_LINEAR_Y : PNG_FORMAT_GRAY;
  // The size depends on the format chosen just above: a linear sample takes two bytes, the others
  // one byte a channel.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    const std::string why = png.message;
    png_image_free(&png);
    return path + " is damaged (" + why + ")";
  }
  picture->width = w;
  picture->height = h;
  const size_t count = static_cast<size_t>(w) * h;
  if (colour) {
    picture->rgb = std::move(pixels);
    return {};
  }
  picture->grey.resize(count);
  for (size_t i = 0; i < count; ++i) {
    uint16_t sample = pixels[i];
    if (deep) std::memcpy(&sample, &pixels[2 * i], sizeof sample);  // libpng's 16-bit samples are the host's
    // 65535 / 257 is 255, so deep greys share the 8-bit range but keep their fractions: 32768
    // becomes about 127.5.
    picture->grey[i] = deep ? sample / 257.0f : sample;
  }
  return {};
}

// Works in two passes, first along each row to 64 columns, then down the columns. The weights of
// the two directions multiply, so this equals weighting every pixel by both at far less work.
// Needs a picture read as grey.
std::vector<double> ResampleToRecord(const ReadPicture& picture) {
  const int w = picture.width, h = picture.height;
  std::vector<double> rows(static_cast<size_t>(kRecordSize) * h, 0.0), cells(kRecordCells, 0.0);
  for (int x = 0; x < kRecordSize; ++x) {
    for (const Tap& tap : Taps(x, w)) {
      for (int y = 0; y < h; ++y)
        rows[x + kRecordSize * y] += tap.weight * picture.grey[tap.source + static_cast<size_t>(w) * y];
    }
  }
  for (int y = 0; y < kRecordSize; ++y) {
    for (const Tap& tap : Taps(y, h)) {
      for (int x = 0; x < kRecordSize; ++x)
        cells[x + kRecordSize * y] += tap.weight * rows[x + kRecordSize * tap.source];
    }
  }
  return cells;
}

void MaterialColour(int m, uint8_t rgb[3]) { std::copy(kMaterialColours[m], kMaterialColours[m] + 3, rgb); }

// Compares squared distances in RGB, and a tie stays with the lower material. The nearest colour
// can surprise: a middle grey of 128, 128, 128 is nearer to green (37952) than to white (48387),
// so it counts as material 2.
int NearestMaterial(const uint8_t rgb[3]) {
  int best = 0, bestDistance = 1 << 30;
  for (int m = 0; m < kMaterialCount; ++m) {
    int distance = 0;
    for (int c = 0; c < 3; ++c) distance += (rgb[c] - kMaterialColours[m][c]) * (rgb[c] - kMaterialColours[m][c]);
    if (distance < bestDistance) {
      best = m;
      bestDistance = distance;
    }
  }
  return best;
}

void MaterialsFromPicture(const ReadPicture& picture, uint8_t materials[kRecordCells]) {
  const int w = picture.width, h = picture.height;
  // Whole pixels only: with n = 100, cell 1 takes pixels 1 and 2. When the picture is smaller than
  // the record a share could be empty, so at least one pixel is taken and neighbouring cells may
  // read the same one.
  auto share = [](int k, int n, int* from, int* to) {
    *from = k * n / kRecordSize;
    *to = std::max(*from + 1, (k + 1) * n / kRecordSize);
  };
  for (int y = 0; y < kRecordSize; ++y) {
    int top = 0, bottom = 0;
    share(y, h, &top, &bottom);
    for (int x = 0; x < kRecordSize; ++x) {
      int left = 0, right = 0;
      share(x, w, &left, &right);
      int votes[kMaterialCount] = {};
      for (int sy = top; sy < bottom; ++sy) {
        for (int sx = left; sx < right; ++sx)
          ++votes[NearestMaterial(&picture.rgb[(static_cast<size_t>(sy) * w + sx) * 3])];
      }
      // max_element returns the first of equal counts, so a tied vote goes to the lower material.
      materials[x + kRecordSize * y] = static_cast<uint8_t>(std::max_element(votes, votes + kMaterialCount) - votes);
    }
  }
}

std::vector<uint8_t> HeightsPng(const MapRecord& record) {
  const std::vector<uint8_t> pixels = CellPicture(1, [&](int cell, uint8_t* p) { *p = record.heights[cell]; });
  return EncodePng(pixels.data(), kExportSide, kExportSide, PNG_FORMAT_GRAY);
}

std::vector<uint8_t> MaterialsPng(const MapRecord& record) {
  const std::vector<uint8_t> pixels = CellPicture(3, [&](int cell, uint8_t* p) {
    const int m = record.materials[cell];
    // A number past the palette is drawn as material 0, as MaterialColour does not check its
    // index.
    MaterialColour(m < kMaterialCount ? m : 0, p);
  });
  return EncodePng(pixels.data(), kExportSide, kExportSide, PNG_FORMAT_RGB);
}

// Writes what ReadSettings accepts, one row of tileIds a line. The %d in the heading is plain text
// for the reader and is never formatted.
std::string SettingsText(const MapRecord& record) {
  std::string text =
      "# A dravlens map: its sky picture (sky%d.tga), the tile its sea is made of, and\n"
      "# the tiles (tile%d.tga, 0 for none) of materials 0 ... 4 at heights 0 ... 256.\n";
  text += "sky " + std::to_string(record.skyId) + "\n";
  text += "water-tile " + std::to_string(record.waterTileId) + "\n";
  for (int k = 0; k < kKeyHeightCount; ++k) {
    text += kTileLines[k];
    for (int m = 0; m < kMaterialCount; ++m) text += " " + std::to_string(record.tileIds[kMaterialCount * k + m]);
    text += "\n";
  }
  return text;
}

// The lines may come in any order, and blank lines and those starting with # are skipped. Values
// are stored as they are read, so after an error the record is partly changed and should be
// dropped.
std::string ReadSettings(const std::string& text, MapRecord* record) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  int seen = 0;  // a bit for each of the seven lines a settings file has
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::string key;
    if (!(words >> key) || key[0] == '#') continue;
    const std::string at = "line " + std::to_string(number) + ": ";
    std::vector<uint16_t*> into;
    int bit = 0;
    if (key == "sky") {
      into = {&record->skyId};
    } else if (key == "water-tile") {
      into = {&record->waterTileId};
      bit = 1;
    } else {
      const auto found = std::find(std::begin(kTileLines), std::end(kTileLines), key);
      if (found == std::end(kTileLines)) return at + "unknown setting '" + key + "'";
      const int k = static_cast<int>(found - std::begin(kTileLines));
      for (int m = 0; m < kMaterialCount; ++m) into.push_back(&record->tileIds[kMaterialCount * k + m]);
      bit = 2 + k;
    }
    for (uint16_t* value : into) {
      long n = -1;
      // The stream's own state is tested as well as the range, because a word that is no number
      // leaves 0 in n, which would pass as a value.
      if (!(words >> n) || n < 0 || n > 65535)
        return at + key + " needs " + std::to_string(into.size()) + " numbers 0 ... 65535";
      *value = static_cast<uint16_t>(n);
    }
    // Nothing may follow the numbers, not even a comment.
    if (std::string rest; words >> rest) return at + "more than " + key + " takes";
    if (seen & 1 << bit) return at + key + " is given twice";
    seen |= 1 << bit;
  }
  // All seven bits set make 127; without tiles-at-256, for example, only 63 is reached.
  if (seen != (1 << (2 + kKeyHeightCount)) - 1) {
    return "it needs the lines sky, water-tile and tiles-at-0 ... tiles-at-" +
           std::to_string(kKeyHeightStep * (kKeyHeightCount - 1));
  }
  return {};
}

bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  PlatformFile* file = PlatformCreateReplacing(path.c_str());
  if (!file) return false;
  const bool written = PlatformWrite(file, bytes.data(), bytes.size()) == bytes.size();
  // The close comes first so that it happens even after a short write, and its own failure counts
  // as a failed write.
  return PlatformClose(file) && written;
}
