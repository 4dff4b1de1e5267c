/*
 * Draws into an ARGB image surface owned by the canvas and copies it out as a Picture, dividing
 * the alpha back out of each colour.
 */
#include "cairo_canvas.h"

CairoCanvas::CairoCanvas(int w, int h) : width(w), height(h) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr = cairo_create(surface);
}

CairoCanvas::~CairoCanvas() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

Picture CairoCanvas::ToPicture() {
  // Cairo may still hold back drawing; the flush must come before the pixels are read directly.
  cairo_surface_flush(surface);
  Picture picture(width, height, 0);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows can be padded, so they are stepped by stride and not by width * 4.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // Cairo keeps premultiplied colour; the pictures want it straight.
      uint32_t p = row[x];
      uint32_t a = p >> 24;
      if (a == 0) {
        picture.At(x, y) = 0;
        continue;
      }
      // Rounds to nearest: a stored 64 at alpha 128 becomes (16320 + 64) / 128 = 128.
      auto straight = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
      uint32_t r = straight((p >> 16) & 255), g = straight((p >> 8) & 255), b = straight(p & 255);
      picture.At(x, y) = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return picture;
}

void SetColour(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}
