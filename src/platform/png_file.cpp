// PNG pictures of RGB565 buffers (shots, screenshots, previews) through libpng.
#include <cstdio>
#include <vector>

#include <png.h>

#include "platform/platform.h"

// Streams an RGB565 picture into a PNG through libpng, widening one picture row at a time into an
// RGB buffer and writing that buffer `scale` times.
int WritePng565(const char* path, const uint16_t* pixels, int width, int height, int scale) {
  if (!path || !pixels || width <= 0 || height <= 0 || scale <= 0) return 0;
  FILE* out = std::fopen(path, "wb");
  if (!out) return 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(out);
    return 0;
  }
  const int outWidth = width * scale;
  std::vector<png_byte> row(static_cast<size_t>(outWidth) * 3);
  // libpng reports an error in the calls below by jumping back here, so this must be set before
  // the first of them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return 0;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, outWidth, height * scale, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < outWidth; ++x) {
      // With scale 3, output columns 0 to 2 read picture column 0 and columns 3 to 5 read column
      // 1.
      uint16_t v = pixels[y * width + x / scale];
      // Widen each field, repeating its top bits so white stays white.
      int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
      row[x * 3 + 0] = static_cast<png_byte>((r << 3) | (r >> 2));
      row[x * 3 + 1] = static_cast<png_byte>((g << 2) | (g >> 4));
      row[x * 3 + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
    }
    for (int k = 0; k < scale; ++k) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the file only now, so a failed close counts as a failed write.
  return std::fclose(out) == 0 ? 1 : 0;
}
