// Cairo drawing surfaces for the art modules, turned into Pictures.
#pragma once

#include <cairo.h>

#include "picture.h"

struct CairoCanvas {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width = 0;
  int height = 0;

  // A transparent canvas of w x h pixels.
  CairoCanvas(int w, int h);
  ~CairoCanvas();
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  // The canvas as straight-alpha pixels.
  Picture ToPicture();
};

// Cairo colours from 0xRRGGBB.
void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
