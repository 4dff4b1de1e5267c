// PNG pictures of RGB565 buffers (shots, screenshots, previews) through libpng.
#include <cstdio>
#include <vector>

#include <png.h>

#include "platform/platform.h"

namespace {
// libpng calls this for each chunk of output it produces; the io pointer is the vector that
// EncodePng565 registers with png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void NoFlush(png_structp) {}
}  // namespace

int EncodePng565(const uint16_t* pixels, int width, int height, int scale, std::vector<uint8_t>* bytes) {
  if (!pixels || width <= 0 || height <= 0 || scale <= 0 || !bytes) return 0;
  bytes->clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // Also reached with `png` null, which libpng's destroy call accepts.
    png_destroy_write_struct(&png, nullptr);
    return 0;
  }
  const int outWidth = width * scale;
  // Built before setjmp, so a libpng error that jumps back there does not skip over its
  // construction, and the early return still frees it.
  std::vector<png_byte> row(static_cast<size_t>(outWidth) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_set_write_fn(png, bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, outWidth, height * scale, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < outWidth; ++x) {
      uint16_t v = pixels[y * width + x / scale];
      // Widen each field, repeating its top bits so white stays white.
      int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
      row[x * 3 + 0] = static_cast<png_byte>((r << 3) | (r >> 2));
      row[x * 3 + 1] = static_cast<png_byte>((g << 2) | (g >> 4));
      row[x * 3 + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
    }
    // The widened row is written `scale` times, giving the height * scale rows announced in the
    // header; at scale 3, output columns 0 to 2 and three rows all show picture pixel 0.
    for (int k = 0; k < scale; ++k) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return 1;
}

int WritePng565(const char* path, const uint16_t* pixels, int width, int height, int scale) {
  std::vector<uint8_t> bytes;
  // Encoding finishes in memory before the file is opened, so bad arguments or a libpng error
  // leave whatever stands at `path` untouched.
  if (!path || !EncodePng565(pixels, width, height, scale, &bytes)) return 0;
  FILE* out = std::fopen(path, "wb");
  if (!out) return 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose comes first in the test so that the file is closed even after a short write; it also
  // flushes, so its own failure counts as a failed write.
  return std::fclose(out) == 0 && written ? 1 : 0;
}
