// The icon: the Red soldier's portrait frame, taken from the sprite set the
// battle draws, standing in front of a yellow burst on a dusk-blue tile with
// an ink rim. The sprite's pixels are blown up whole (rows twice as tall as
// columns, as the battle stretches them), so the icon keeps the game's
// chunky look at every size.
#include "art/icons/icons.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/soldiers/soldiers.h"
#include "cairo_canvas.h"
#include "registry.h"

namespace {

constexpr uint32_t kInk = 0x0C0E1E;
constexpr uint16_t kKey = 0x001F;

// ---- the sprite as a cairo surface -------------------------------------------

uint32_t Premultiplied565(uint16_t v) {
  uint8_t r, g, b;
  Expand565(v, &r, &g, &b);
  return 0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}

// Rows [firstRow, firstRow + rows) of the frame, the key colour transparent.
cairo_surface_t* SpriteSurface(const SoldierSprite& sprite, int firstRow, int rows) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sprite.width, rows);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < rows; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < sprite.width; ++x) {
      uint16_t p = sprite.pixels[static_cast<size_t>(firstRow + y) * sprite.width + x];
      row[x] = p == kKey ? 0 : Premultiplied565(p);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Paints the sprite surface with its top-left at (x, y), a column
// `columnPx` wide and a row twice that. The pixels are first blown up whole
// to a size at least as large, then scaled down smoothly, so edges stay hard
// without the uneven rows a fractional nearest-pixel scale leaves.
void PaintSprite(cairo_t* cr, cairo_surface_t* sprite, double x, double y, double columnPx) {
  const int whole = std::max(1, static_cast<int>(std::ceil(columnPx)));
  const int w = cairo_image_surface_get_width(sprite), h = cairo_image_surface_get_height(sprite);
  cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * whole, h * 2 * whole);
  cairo_t* b = cairo_create(big);
  cairo_scale(b, whole, 2 * whole);
  cairo_set_source_surface(b, sprite, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(b), CAIRO_FILTER_NEAREST);
  cairo_paint(b);
  cairo_destroy(b);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, columnPx / whole, columnPx / whole);
  cairo_set_source_surface(cr, big, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(big);
}

// ---- the tile and the burst ---------------------------------------------------

void TilePath(cairo_t* cr, double size, double inset) {
  const double r = size * 0.2, lo = inset, hi = size - inset;
  cairo_new_sub_path(cr);
  cairo_arc(cr, hi - r, lo + r, r, -M_PI / 2, 0);
  cairo_arc(cr, hi - r, hi - r, r, 0, M_PI / 2);
  cairo_arc(cr, lo + r, hi - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, lo + r, lo + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// The rim is a whole pixel or more, so it survives at 16 px.
double RimWidth(int size) { return std::max(1.0, std::round(size / 24.0)); }

void DrawTile(cairo_t* cr, int size) {
  const double rim = RimWidth(size);
  TilePath(cr, size, 0);
  SetColour(cr, kInk);
  cairo_fill(cr);
  TilePath(cr, size, rim);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0x2A / 255.0, 0x3A / 255.0, 0x8A / 255.0);
  cairo_pattern_add_color_stop_rgb(sky, 0.6, 0x6A / 255.0, 0x3A / 255.0, 0x88 / 255.0);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0xE0 / 255.0, 0x6A / 255.0, 0x3A / 255.0);
  cairo_set_source(cr, sky);
  cairo_pattern_destroy(sky);
  cairo_fill(cr);
}

// A star of `points` spikes around (cx, cy): white-hot centre, orange rim,
// an ink outline so it stands off the tile.
void DrawBurst(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double ink) {
  for (int i = 0; i < 2 * points; ++i) {
    double angle = -M_PI / 2 + i * M_PI / points;
    double r = i % 2 ? inner : outer;
    cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, ink);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* fire = cairo_pattern_create_radial(cx, cy, 0, cx, cy, outer);
  cairo_pattern_add_color_stop_rgb(fire, 0, 1, 1, 0.86);
  cairo_pattern_add_color_stop_rgb(fire, 0.35, 1, 0.86, 0.3);
  cairo_pattern_add_color_stop_rgb(fire, 1, 0.96, 0.42, 0.12);
  cairo_set_source(cr, fire);
  cairo_pattern_destroy(fire);
  cairo_fill(cr);
}

// ---- the soldier --------------------------------------------------------------

// The whole soldier, his feet near the tile's foot, the burst behind his head.
void DrawStandingSoldier(cairo_t* cr, int size, const SoldierSprite& sprite) {
  const double columnPx = size * 0.8 / (2 * kSoldierRows);
  cairo_surface_t* surface = SpriteSurface(sprite, 0, kSoldierRows);
  PaintSprite(cr, surface, size * 0.5 - sprite.axis * columnPx, size * 0.9 - 2 * kSoldierRows * columnPx, columnPx);
  cairo_surface_destroy(surface);
}

// ---- the small icon -----------------------------------------------------------

// At 16 px the sprite shrinks to a smudge, so the small icon is drawn pixel
// by pixel: the same soldier from the chest up (red helmet with its glint,
// the pale blue goggles, the face) inside the burst's spikes, in the
// sprite's own colours.
constexpr const char* kSmallIcon[16] = {
    "..KKKKKKKKKKKK..",
    ".KbbbbbbybbbbbK.",
    "KbbybbbyybbbybbK",
    "KbbbyyKKKKyybbbK",
    "KbyyyKRRRRKyyybK",
    "KbbyKRwRRRRKybbK",
    "KyyyKRRRRRRKyyyK",
    "KbyKrccrrccrKybK",
    "KbbyKssssssKybbK",
    "KppoKssKKssKoppK",
    "KpooKKssssKKoopK",
    "KoKKRRKssKRRKKoK",
    "KKRRRRRRRRRRRRKK",
    "KRRrRRRRRRRRrRRK",
    ".KRrRRRRRRRRrRK.",
    "..KKKKKKKKKKKK..",
};

uint32_t SmallIconColour(char c) {
  switch (c) {
    case 'K': return 0xFF000000u | 0x2A0C0E;  // the Red team's ink
    case 'b': return 0xFF000000u | 0x2A3A8A;  // dusk sky
    case 'p': return 0xFF000000u | 0x6A3A88;
    case 'o': return 0xFF000000u | 0xF26A1E;  // the burst's rim
    case 'y': return 0xFF000000u | 0xFFD84C;  // the burst
    case 'w': return 0xFF000000u | 0xFFF4DC;
    case 'R': return 0xFF000000u | 0xDC3430;  // helmet and tunic
    case 'r': return 0xFF000000u | 0x8A1A1C;
    case 'c': return 0xFF000000u | 0x60C8E4;  // goggles
    case 's': return 0xFF000000u | 0xF6C29A;  // skin
    default: return 0;
  }
}

// The small design, each of its pixels `scale` pixels square.
void DrawSmallIcon(cairo_t* cr, int scale) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      uint32_t argb = SmallIconColour(kSmallIcon[y][x]);
      if (!argb) continue;
      cairo_rectangle(cr, x * scale, y * scale, scale, scale);
      SetColour(cr, argb & 0xFFFFFF);
      cairo_fill(cr);
    }
  }
}

// Below this size the icon is the pixel design.
constexpr int kSpriteIconSize = 32;

void DrawIconOn(cairo_t* cr, int size) {
  if (size < kSpriteIconSize) {
    DrawSmallIcon(cr, std::max(1, size / 16));
    return;
  }
  const double rim = RimWidth(size);
  DrawTile(cr, size);
  DrawBurst(cr, size * 0.5, size * 0.36, size * 0.42, size * 0.24, 12, rim * 1.5);
  DrawStandingSoldier(cr, size, SoldierFrames(kRedSoldiers)[kPortraitEntry]);
}

// Keyed pictures have no soft edge: pixels at least half covered become
// opaque, darkened towards ink by what they lack; the rest transparent.
Picture Hardened(const Picture& in) {
  Picture out(in.width, in.height, 0);
  for (size_t i = 0; i < in.argb.size(); ++i) {
    uint32_t p = in.argb[i], a = p >> 24;
    if (a < 128) continue;
    auto mix = [a](uint32_t c, uint32_t e) { return (c * a + e * (255 - a) + 127) / 255; };
    out.argb[i] = 0xFF000000u | mix((p >> 16) & 255, (kInk >> 16) & 255) << 16 |
                  mix((p >> 8) & 255, (kInk >> 8) & 255) << 8 | mix(p & 255, kInk & 255);
  }
  return out;
}

}  // namespace

Picture DrawIcon(int size) {
  CairoCanvas canvas(size, size);
  DrawIconOn(canvas.cr, size);
  return canvas.ToPicture();
}

int WriteDesktopIcons(const std::string& folder, std::string* error) {
  for (int size : kDesktopIconSizes) {
    CairoCanvas canvas(size, size);
    DrawIconOn(canvas.cr, size);
    cairo_surface_flush(canvas.surface);
    std::string path = folder + "/dravlens-" + std::to_string(size) + ".png";
    if (cairo_surface_write_to_png(canvas.surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
      *error = "cannot write " + path;
      return 0;
    }
  }
  return 1;
}

void RegisterWindowIcon(ContentRegistry* registry) {
  PictureFormat keyed;
  keyed.key = kKey;
  keyed.keyed = true;
  keyed.dither = true;
  AddPicture(registry, "dravlen1", "icon.tga", keyed, [] { return Hardened(DrawIcon(kWindowIconSize)); });
}
