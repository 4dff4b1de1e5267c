// The front end's pictures: the menu background, the title screen, the
// maker's mark, the about screen's portrait, the soft-key buttons and the
// list arrows. One dusk palette runs through all of them: indigo sky, warm
// sun, teal terraced hills, gold trim, and the two team colours.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "art/front_end/check.h"
#include "art/modules.h"
#include "cairo_canvas.h"
#include "registry.h"

namespace {

// The outline colour of everything drawn with one.
constexpr uint32_t kInk = 0x0C0E1E;

// ---- drawing helpers ----------------------------------------------------------

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

struct Stop {
  double at;
  uint32_t rgb;
};

cairo_pattern_t* VerticalGradient(double y0, double y1, const std::vector<Stop>& stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  for (const Stop& s : stops) {
    cairo_pattern_add_color_stop_rgb(p, s.at, ((s.rgb >> 16) & 255) / 255.0, ((s.rgb >> 8) & 255) / 255.0,
                                     (s.rgb & 255) / 255.0);
  }
  return p;
}

// Cairo keeps its own reference to the source, so ours can go at once.
void UseGradient(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

void FillWith(cairo_t* cr, cairo_pattern_t* pattern) {
  UseGradient(cr, pattern);
  cairo_fill(cr);
}

// Fills the current path over an ink outline `width` wide (half of it shows).
void InkedFill(cairo_t* cr, uint32_t rgb, double width) {
  SetColour(cr, kInk);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
  SetColour(cr, rgb);
  cairo_fill(cr);
}

void InkedFill(cairo_t* cr, cairo_pattern_t* pattern, double width) {
  SetColour(cr, kInk);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
  FillWith(cr, pattern);
}

// A line in `rgb` over a wider ink line.
void InkedLine(cairo_t* cr, double x0, double y0, double x1, double y1, uint32_t rgb, double width,
               double inkWidth) {
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, pass == 0 ? inkWidth : width);
    SetColour(cr, pass == 0 ? kInk : rgb);
    cairo_stroke(cr);
  }
}

void Disc(cairo_t* cr, double cx, double cy, double r, uint32_t rgb) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetColour(cr, rgb);
  cairo_fill(cr);
}

// A soft round glow fading from `alpha` at r0 to nothing at r1.
void Glow(cairo_t* cr, double cx, double cy, double r0, double r1, uint32_t rgb, double alpha) {
  double r = ((rgb >> 16) & 255) / 255.0, g = ((rgb >> 8) & 255) / 255.0, b = (rgb & 255) / 255.0;
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  cairo_pattern_add_color_stop_rgba(glow, 0, r, g, b, alpha);
  cairo_pattern_add_color_stop_rgba(glow, 1, r, g, b, 0.0);
  cairo_arc(cr, cx, cy, r1, 0, 2 * M_PI);
  FillWith(cr, glow);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb, double alpha = 1.0) {
  cairo_rectangle(cr, x, y, w, h);
  SetColour(cr, rgb, alpha);
  cairo_fill(cr);
}

// A small fixed-seed generator, so the pictures come out the same every run.
struct Noise {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  double Unit() { return (Next() & 0xFFFF) / 65535.0; }
};

// Keyed pictures: pixels at least half covered become fully opaque, laid over
// `edge` by their coverage so the rim darkens instead of fringing; the rest
// become transparent.
Picture Crisp(const Picture& in, uint32_t edge) {
  Picture out(in.width, in.height, 0);
  for (size_t i = 0; i < in.argb.size(); ++i) {
    uint32_t p = in.argb[i];
    uint32_t a = p >> 24;
    if (a < 128) continue;
    auto mix = [a](uint32_t c, uint32_t e) { return (c * a + e * (255 - a) + 127) / 255; };
    uint32_t r = mix((p >> 16) & 255, (edge >> 16) & 255);
    uint32_t g = mix((p >> 8) & 255, (edge >> 8) & 255);
    uint32_t b = mix(p & 255, edge & 255);
    out.argb[i] = 0xFF000000u | r << 16 | g << 8 | b;
  }
  return out;
}

void SelectBold(cairo_t* cr, const char* family) {
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
}

// The path of `text` with its ink box centred on cx and its top at `top`,
// stretched to `width` x `height` pixels.
void FittedTextPath(cairo_t* cr, const char* text, double cx, double top, double width, double height) {
  cairo_text_extents_t e;
  cairo_set_font_size(cr, 100);
  cairo_text_extents(cr, text, &e);
  double sx = width / e.width, sy = height / e.height;
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, 100 * sx, 100 * sy);
  cairo_set_font_matrix(cr, &m);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - width / 2 - e.x_bearing * sx, top - e.y_bearing * sy);
  cairo_text_path(cr, text);
}

// ---- landscape pieces shared by the backgrounds ---------------------------------

// A smooth hump of height 1 centred on `centre`, about `width` to each side.
double Bump(double x, double centre, double width) {
  double d = (x - centre) / width;
  return std::exp(-d * d);
}

// A terraced ("voxel") hill: flat steps `step` pixels wide whose tops follow
// `height(x)` rounded to `rise` pixels, filled down to `bottom`. Each step gets
// a lit lip and each riser a shaded face.
struct Terrace {
  double step, rise, bottom;
  uint32_t body, bodyLow, lip, riser;
  double shadeDepth = 0;  // when set, pixels below the highest top where the body is fully dark
  double block = 0;       // when set, the body is laid in blocks this tall, one step wide
  double blockAlpha = 0.35;
};

template <typename HeightFn>
void DrawTerrace(cairo_t* cr, const Terrace& t, double x0, double x1, HeightFn height) {
  std::vector<double> xs, tops;
  for (double x = x0; x < x1; x += t.step) {
    xs.push_back(x);
    tops.push_back(std::round(height(x + t.step / 2) / t.rise) * t.rise);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x0, t.bottom);
  for (size_t i = 0; i < xs.size(); ++i) {
    cairo_line_to(cr, xs[i], tops[i]);
    cairo_line_to(cr, xs[i] + t.step, tops[i]);
  }
  cairo_line_to(cr, xs.back() + t.step, t.bottom);
  cairo_close_path(cr);
  double highest = t.bottom;
  for (double y : tops) highest = std::fmin(highest, y);
  double dark = t.shadeDepth > 0 ? std::fmin(highest + t.shadeDepth, t.bottom) : t.bottom;
  cairo_path_t* outline = cairo_copy_path(cr);
  FillWith(cr, VerticalGradient(highest, dark, {{0, t.body}, {1, t.bodyLow}}));
  if (t.block > 0) {
    cairo_save(cr);
    cairo_append_path(cr, outline);
    cairo_clip(cr);
    for (double y = highest; y < t.bottom; y += t.block) {
      FillRect(cr, x0, std::floor(y), x1 - x0, 1, t.riser, t.blockAlpha);
      double shift = static_cast<int>((y - highest) / t.block) % 2 ? t.step / 2 : 0;
      for (double x = x0 + shift; x < x1; x += t.step) FillRect(cr, x, std::floor(y), 1, t.block, t.riser, t.blockAlpha);
    }
    cairo_restore(cr);
  }
  cairo_path_destroy(outline);
  for (size_t i = 0; i < xs.size(); ++i) {
    FillRect(cr, xs[i], tops[i], t.step, 2, t.lip);
    if (i > 0 && tops[i] != tops[i - 1]) {
      double top = std::fmin(tops[i], tops[i - 1]);
      double low = std::fmax(tops[i], tops[i - 1]);
      // The riser faces away from the light on the side that climbs.
      double x = tops[i] < tops[i - 1] ? xs[i] : xs[i] - 2;
      FillRect(cr, x, top + 2, 2, low - top - 2 + 1, t.riser);
    }
  }
}

void Stars(cairo_t* cr, uint32_t seed, int count, double w, double h, double brightness) {
  Noise n{seed};
  for (int i = 0; i < count; ++i) {
    double x = std::floor(n.Unit() * w), y = std::floor(n.Unit() * h);
    double fade = 1.0 - y / h;
    double a = brightness * (0.35 + 0.65 * n.Unit()) * fade;
    FillRect(cr, x, y, 1, 1, 0xFFF4D8, a);
    if (n.Unit() < 0.12) {  // a few brighter ones with a small cross
      FillRect(cr, x - 1, y, 3, 1, 0xFFF4D8, a * 0.5);
      FillRect(cr, x, y - 1, 1, 3, 0xFFF4D8, a * 0.5);
    }
  }
}

// A low sun cut by horizontal gaps that widen toward its base.
void StripedSun(cairo_t* cr, double cx, double cy, double r, uint32_t top, uint32_t low) {
  Glow(cr, cx, cy, r * 0.8, r * 2.2, 0xFF9A4C, 0.35);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillWith(cr, VerticalGradient(cy - r, cy + r, {{0, top}, {1, low}}));
}

void SunGaps(cairo_t* cr, double cx, double cy, double r, uint32_t sky) {
  double gap = 1;
  for (double y = cy - r * 0.15; y < cy + r; y += 6) {
    FillRect(cr, cx - r - 1, std::floor(y), 2 * r + 2, std::floor(gap), sky);
    gap += 0.8;
  }
}

// ---- "back.tga": every menu screen's background ----------------------------------


void Crescent(cairo_t* cr, double cx, double cy, double r, uint32_t lit) {
  Glow(cr, cx, cy, r, r * 2, 0xFFF2CC, 0.16);
  // The lit disc with its shadowed part cut away, so the sky shows through.
  cairo_push_group(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetColour(cr, lit);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_arc(cr, cx + r * 0.45, cy - r * 0.3, r * 0.85, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

// A flat-bottomed cloud of a few puffs, lit from below by the low sun.
void Cloud(cairo_t* cr, double x, double y, double w, uint32_t body, uint32_t rim) {
  auto shape = [&](double dy) {
    cairo_new_path(cr);
    RoundedRect(cr, x, y + dy, w, 7, 3.5);
    const double puffs[][3] = {{0.25, 0, 5}, {0.5, -2, 7}, {0.72, 0, 5.5}};
    for (const auto& p : puffs) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + w * p[0], y + dy + p[1] + 1, p[2], 0, 2 * M_PI);
    }
  };
  shape(1);
  SetColour(cr, rim);
  cairo_fill(cr);
  shape(0);
  SetColour(cr, body);
  cairo_fill(cr);
}

Picture DrawBack() {
  CairoCanvas c(176, 220);
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, 0, 0, 176, 220);
  FillWith(cr, VerticalGradient(0, 140, {{0, 0x0E1434}, {0.3, 0x2A2462}, {0.65, 0x6A3A80}, {1, 0xC8604E}}));
  Stars(cr, 0x5EED01, 80, 176, 100, 0.9);
  Crescent(cr, 146, 44, 9, 0xF4E4B8);
  StripedSun(cr, 118, 120, 27, 0xFFD870, 0xF06A3A);
  SunGaps(cr, 118, 120, 27, 0xA04E6A);
  Cloud(cr, 14, 60, 58, 0x46387E, 0x8A5EA8);
  Cloud(cr, 84, 80, 80, 0x74468E, 0xE08A8A);
  Cloud(cr, 2, 96, 64, 0x9A5088, 0xFFA070);
  // Far range, purple.
  DrawTerrace(cr, {8, 4, 220, 0x5A3C86, 0x3E2C6A, 0x7A58A8, 0x32224E, 0, 8, 0.25}, 0, 176, [](double x) {
    return 122 - 22 * Bump(x, 34, 24) - 12 * Bump(x, 160, 16) +
           3 * std::sin(x / 9);
  });
  // Middle hills, teal.
  DrawTerrace(cr, {10, 5, 220, 0x2E7468, 0x1C4A48, 0x5AAE86, 0x123432, 0, 10, 0.35}, 0, 176, [](double x) {
    return 150 - 20 * Bump(x, 124, 30) - 8 * Bump(x, 8, 20) +
           4 * std::sin(x / 13);
  });
  // Near terraces, grass green over dark earth.
  DrawTerrace(cr, {12, 6, 220, 0x2E6A34, 0x16301E, 0x7AC04E, 0x10261A, 0, 12, 0.45}, -4, 180, [](double x) {
    return 182 - 16 * Bump(x, 30, 28) - 8 * Bump(x, 158, 18) +
           3 * std::cos(x / 11);
  });
  // The foot of the screen stays dark under the soft keys.
  cairo_rectangle(cr, 0, 194, 176, 26);
  FillWith(cr, VerticalGradient(194, 220, {{0, 0x12281A}, {1, 0x0A140E}}));
  FillRect(cr, 0, 194, 176, 1, 0x3E7A3E);
  // A faint diamond lattice over the ground, a hint of the map grid.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 196, 176, 24);
  cairo_clip(cr);
  SetColour(cr, 0x2E5A34, 0.6);
  cairo_set_line_width(cr, 1);
  for (int x = -220; x < 176; x += 12) {
    cairo_move_to(cr, x + 0.5, 196);
    cairo_line_to(cr, x + 24.5, 220);
    cairo_move_to(cr, x + 24.5, 196);
    cairo_line_to(cr, x + 0.5, 220);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  return c.ToPicture();
}

// ---- artillery crews for the title screen -----------------------------------------

struct TeamColours {
  uint32_t light, main, dark;
};
constexpr TeamColours kRed = {0xFF7A5A, 0xE0342A, 0x8A1A1E};
constexpr TeamColours kBlue = {0x7AB8FF, 0x2E74E8, 0x17387E};

// A field gun at the origin (the wheel's ground point), barrel raised to the
// right about 40 degrees, its trail resting on the ground behind.
void DrawFieldGun(cairo_t* cr, const TeamColours& team) {
  cairo_save(cr);
  cairo_translate(cr, 0, -7);
  cairo_rotate(cr, -0.7);
  RoundedRect(cr, -3, -2.5, 17, 5, 2);
  InkedFill(cr, 0x4A5468, 2);
  FillRect(cr, -2, -1.5, 15, 1.2, 0xA8B4C8);
  FillRect(cr, 12, -2.5, 2, 5, 0x2A303E);
  cairo_restore(cr);
  InkedLine(cr, 2, -7, -11, 0, team.main, 2.5, 4.5);
  Disc(cr, 0, -5, 5, kInk);
  cairo_arc(cr, 0, -5, 3.6, 0, 2 * M_PI);
  SetColour(cr, 0x8A6A44);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  Disc(cr, 0, -5, 1.3, team.light);
}

// The gunner standing at x, feet on the ground line, an arm on the trail.
void DrawGunner(cairo_t* cr, double x, const TeamColours& team) {
  FillRect(cr, x - 3, -6, 6, 6, kInk);
  FillRect(cr, x - 2, -6, 1.7, 5, 0x2A2A36);
  FillRect(cr, x + 0.3, -6, 1.7, 5, 0x2A2A36);
  RoundedRect(cr, x - 4, -15, 8, 10, 2);
  InkedFill(cr, team.main, 2);
  FillRect(cr, x - 3, -14, 2, 8, team.light);
  InkedLine(cr, x + 2, -12, x + 8, -9, team.main, 1.4, 3);
  Disc(cr, x + 0.5, -17.5, 3, kInk);
  Disc(cr, x + 0.8, -17.2, 2, 0xF0B890);
  // Helmet: a dome with a brim.
  cairo_arc(cr, x, -19, 4.2, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  InkedFill(cr, 0x5E7A3E, 1.6);
  FillRect(cr, x - 5.5, -19.5, 11, 1.6, kInk);
  FillRect(cr, x - 2.5, -22, 2, 1.2, 0xA6C07A);
}

// A gun and its gunner behind it, facing +1 (right) or -1 (left), drawn
// `scale` times its design size. (x, y) is the wheel's ground point.
void DrawGunCrew(cairo_t* cr, double x, double y, int facing, const TeamColours& team, double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, facing * scale, scale);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  DrawFieldGun(cr, team);
  DrawGunner(cr, -15, team);
  cairo_restore(cr);
}

// The shell's path from the red gun to the blue one: dashes, a glowing shell
// on the way down, a puff of smoke at the muzzle.
void DrawShellArc(cairo_t* cr, double x0, double y0, double x1, double y1, double peak) {
  auto at = [&](double t, double* x, double* y) {
    *x = x0 + (x1 - x0) * t;
    double base = y0 + (y1 - y0) * t;
    *y = base - 4 * peak * t * (1 - t);
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 2; i < 30; i += 2) {
    double t = i / 40.0;
    double ax, ay, bx, by;
    at(t, &ax, &ay);
    at(t + 1 / 40.0, &bx, &by);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    SetColour(cr, 0xFFE6A0, 0.25 + 0.6 * t);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  double sx, sy, px, py;
  at(0.75, &sx, &sy);
  at(0.73, &px, &py);
  Glow(cr, sx, sy, 0, 7, 0xFFC868, 0.9);
  cairo_save(cr);
  cairo_translate(cr, sx, sy);
  cairo_rotate(cr, std::atan2(sy - py, sx - px));
  RoundedRect(cr, -3, -1.8, 6, 3.6, 1.8);
  InkedFill(cr, 0xFFF0C0, 1.2);
  cairo_restore(cr);
}

void SmokePuff(cairo_t* cr, double x, double y) {
  const double puffs[][3] = {{0, 0, 3.2}, {3, -2, 2.6}, {-2, -3, 2.2}, {5, -5, 1.8}};
  for (const auto& p : puffs) {
    cairo_arc(cr, x + p[0], y + p[1], p[2], 0, 2 * M_PI);
    SetColour(cr, 0xC8C0D8, 0.75);
    cairo_fill(cr);
  }
}

// ---- "frontpage.tga": the title screen ------------------------------------------

void DrawTitleLettering(cairo_t* cr) {
  SelectBold(cr, "DejaVu Sans");
  const double cx = 88, top = 10, width = 164, height = 27;
  // Drop shadow.
  cairo_save(cr);
  cairo_translate(cr, 2, 3);
  FittedTextPath(cr, "DRAVLENS", cx, top, width, height);
  SetColour(cr, 0x05060E, 0.8);
  cairo_set_line_width(cr, 5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  // Thick ink outline, then a thin red rim inside it.
  FittedTextPath(cr, "DRAVLENS", cx, top, width, height);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  SetColour(cr, 0xB8302A);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke_preserve(cr);
  // Gold face, bright at the top.
  UseGradient(cr, VerticalGradient(top, top + height,
                                        {{0, 0xFFF8C8}, {0.45, 0xFFD048}, {0.55, 0xF89A22}, {1, 0xD05A14}}));
  cairo_fill_preserve(cr);
  // A shine band on the upper half.
  cairo_save(cr);
  cairo_clip(cr);
  FillRect(cr, 0, top + 3, 176, 2, 0xFFFFF0, 0.55);
  cairo_restore(cr);
  cairo_new_path(cr);
  // Tag line under the title, letter-spaced.
  SelectBold(cr, "DejaVu Sans Condensed");
  cairo_set_font_size(cr, 8);
  const char* tag = "ARTILLERY  \xC2\xB7  RED  VS  BLUE";
  cairo_text_extents_t e;
  cairo_text_extents(cr, tag, &e);
  double tx = std::round(88 - e.width / 2 - e.x_bearing);
  cairo_move_to(cr, tx + 1, 51);
  SetColour(cr, 0x05060E, 0.9);
  cairo_show_text(cr, tag);
  cairo_move_to(cr, tx, 50);
  SetColour(cr, 0xF4E8C8);
  cairo_show_text(cr, tag);
}

// The calm water under the menu: dark, with thin ripples and the sun's
// broken reflection kept faint.
void DrawLake(cairo_t* cr, double top, double bottom) {
  cairo_rectangle(cr, 0, top, 176, bottom - top);
  FillWith(cr, VerticalGradient(top, bottom, {{0, 0x2A2452}, {0.25, 0x141838}, {1, 0x070A18}}));
  Noise n{0x1A4E};
  for (double y = top + 2; y < bottom; y += 3 + (y - top) / 14) {
    double fade = 1 - (y - top) / (bottom - top);
    for (int i = 0; i < 3; ++i) {
      double len = 6 + n.Unit() * 18, x = std::floor(n.Unit() * 176);
      FillRect(cr, x, std::floor(y), std::floor(len), 1, 0x5A5A9A, 0.35 * fade);
    }
    double half = 16 * fade + 2;
    FillRect(cr, std::floor(88 - half + (n.Unit() - 0.5) * 4), std::floor(y), std::floor(2 * half), 1, 0xF0904A,
             0.5 * fade * fade);
  }
}

// A gun hill at the screen's edge: a plateau for the crew, then terraces
// stepping down to the water and on down the edge to the foot of the screen.
double GunHillHeight(double d) {
  // d: distance from the screen edge.
  const double steps[][2] = {{36, 92}, {40, 96}, {44, 100}, {48, 106}, {52, 112}, {56, 118}};
  for (const auto& s : steps) {
    if (d < s[0]) return s[1];
  }
  return 400;  // past the cliff: no hill
}

// One gun hill, the left one or its mirror on the right: the plateau, the
// cliff stepping down to the water, and the shore stepping back toward the
// screen's edge as it comes nearer, so the lake opens up under the menu.
void DrawGunHill(cairo_t* cr, bool mirrored) {
  cairo_save(cr);
  if (mirrored) {
    cairo_translate(cr, 176, 0);
    cairo_scale(cr, -1, 1);
  }
  const double stepDown = 9, stepIn = 4;
  std::vector<std::pair<double, double>> corners;  // the shore's outer corners
  double x = 56, y = 116;
  cairo_move_to(cr, -10, -10);
  cairo_line_to(cr, x, -10);
  cairo_line_to(cr, x, y);
  while (y < 220) {
    y += stepDown;
    cairo_line_to(cr, x, y);
    x -= stepIn;
    cairo_line_to(cr, x, y);
    corners.push_back({x, y});
  }
  cairo_line_to(cr, -10, y);
  cairo_close_path(cr);
  cairo_save(cr);
  cairo_clip(cr);
  Terrace hill = {4, 4, 220, 0x2E7A44, 0x0A1A12, 0x86D05A, 0x081610, 40, 8, 0.5};
  DrawTerrace(cr, hill, -4, 64, [](double d) { return GunHillHeight(d + 2); });
  cairo_restore(cr);
  // Wet lips along the shore steps.
  for (const auto& corner : corners) {
    if (corner.second > 200) break;
    FillRect(cr, corner.first, corner.second, stepIn, 1, 0x1E4A36);
    FillRect(cr, corner.first + stepIn, corner.second - stepDown, 1, stepDown, 0x3A4A7A, 0.6);
  }
  cairo_restore(cr);
}

Picture DrawFrontPage() {
  CairoCanvas c(176, 220);
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, 0, 0, 176, 220);
  FillWith(cr, VerticalGradient(0, 108, {{0, 0x0A1030}, {0.4, 0x22205A}, {0.75, 0x5E3678}, {1, 0xD86A48}}));
  Stars(cr, 0xF00D17, 90, 176, 80, 1.0);
  StripedSun(cr, 88, 104, 19, 0xFFE07A, 0xF4703A);
  SunGaps(cr, 88, 104, 19, 0xC06050);
  // Far range on the horizon.
  DrawTerrace(cr, {6, 3, 108, 0x4E3680, 0x3A2A6A, 0x7456A6, 0x2A1C48}, 0, 176, [](double x) {
    return 104 - 6 * Bump(x, 52, 14) - 8 * Bump(x, 126, 12) +
           1.5 * std::sin(x / 5);
  });
  DrawLake(cr, 108, 220);
  // The hills on either side, terraced down to the water.
  DrawGunHill(cr, false);
  DrawGunHill(cr, true);
  // A dark shore along the foot of the screen, where the version stands.
  DrawTerrace(cr, {8, 3, 220, 0x123024, 0x060E0A, 0x2E6A3E, 0x060E0A}, -8, 184,
              [](double x) { return 203 + 4 * std::cos(x / 9) - 0.002 * (x - 88) * (x - 88); });
  // The crews on the plateaus and the shot between them.
  DrawShellArc(cr, 38, 77, 138, 77, 21);
  DrawGunCrew(cr, 30, 92, 1, kRed, 1.25);
  DrawGunCrew(cr, 146, 92, -1, kBlue, 1.25);
  SmokePuff(cr, 41, 75);
  DrawTitleLettering(cr);
  return c.ToPicture();
}

// ---- "velmologo.tga": the maker's mark ---------------------------------------------

// The emblem: a terraced hill in a gold ring with the shell's arc above it.
void DrawEmblem(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy, r + 2, 0, 2 * M_PI);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillWith(cr, VerticalGradient(cy - r, cy + r, {{0, 0x1E2A6A}, {0.55, 0x7A3A80}, {0.8, 0xE07A44}}));
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_clip(cr);
  // Three stepped terraces: the red side left, the blue side right.
  const double steps[][3] = {{-13, -6, 7}, {-6, -1, 3}, {-1, 3, 0}, {3, 7, 2}, {7, 13, 5}};
  cairo_move_to(cr, cx - r, cy + r);
  for (const auto& s : steps) {
    cairo_line_to(cr, cx + s[0], cy + s[2]);
    cairo_line_to(cr, cx + s[1], cy + s[2]);
  }
  cairo_line_to(cr, cx + r, cy + r);
  cairo_close_path(cr);
  FillWith(cr, VerticalGradient(cy, cy + r, {{0, 0x3E9A5A}, {1, 0x10301E}}));
  for (const auto& s : steps) FillRect(cr, cx + s[0], cy + s[2], s[1] - s[0], 1, 0xA6E878);
  cairo_restore(cr);
  // The two sides and the shot between them.
  FillRect(cr, cx - 9, cy - 1, 2, 4, kRed.main);
  FillRect(cr, cx + 8, cy + 1, 2, 4, kBlue.light);
  cairo_move_to(cr, cx - 7, cy - 1.5);
  cairo_curve_to(cr, cx - 4, cy - 11, cx + 4, cy - 11, cx + 8, cy - 0.5);
  SetColour(cr, 0xFFF0B0);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_arc(cr, cx + 3.5, cy - 7, 1.6, 0, 2 * M_PI);
  SetColour(cr, 0xFFFFFF);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetColour(cr, 0xFFC640);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

Picture DrawLogo() {
  CairoCanvas c(160, 34);
  cairo_t* cr = c.cr;
  // Near-black so it sits quietly on the splash's black and on the about screen.
  FillRect(cr, 0, 0, 160, 34, 0x05060C);
  RoundedRect(cr, 1.5, 1.5, 157, 31, 5);
  FillWith(cr, VerticalGradient(1, 33, {{0, 0x1A1E44}, {1, 0x0A0C1E}}));
  RoundedRect(cr, 1.5, 1.5, 157, 31, 5);
  SetColour(cr, 0x8A6A2A);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  DrawEmblem(cr, 18, 17, 12);
  // Word mark.
  SelectBold(cr, "DejaVu Sans");
  FittedTextPath(cr, "DRAVLENS", 95, 5, 114, 14);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  InkedFill(cr, VerticalGradient(5, 19, {{0, 0xFFF6D0}, {0.5, 0xFFD050}, {1, 0xF08A24}}), 3);
  SelectBold(cr, "DejaVu Sans Condensed");
  cairo_set_font_size(cr, 8);
  const char* word = "P R O J E C T";
  cairo_text_extents_t e;
  cairo_text_extents(cr, word, &e);
  FillRect(cr, 38, 25, 18, 1, 0x4A7AB0);
  FillRect(cr, 134, 25, 18, 1, 0x4A7AB0);
  cairo_move_to(cr, std::round(95 - e.width / 2 - e.x_bearing), 29);
  SetColour(cr, 0x8AC8FF);
  cairo_show_text(cr, word);
  return c.ToPicture();
}

// ---- "pexo.tga": the mascot's portrait -------------------------------------------

// Shoulders in Red's uniform with a collar and a gold badge.
void PortraitShoulders(cairo_t* cr) {
  cairo_move_to(cr, 2, 46);
  cairo_curve_to(cr, 2, 37, 8, 34, 18, 34);
  cairo_curve_to(cr, 28, 34, 34, 37, 34, 46);
  cairo_close_path(cr);
  InkedFill(cr, VerticalGradient(34, 46, {{0, kRed.main}, {1, kRed.dark}}), 2);
  cairo_move_to(cr, 12, 35);
  cairo_line_to(cr, 18, 41);
  cairo_line_to(cr, 24, 35);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  FillRect(cr, 26, 39, 3, 3, 0xFFC640);
  FillRect(cr, 5, 38, 5, 1, kRed.light);
}

// Neck and a grinning face, chin straps down the cheeks.
void PortraitFace(cairo_t* cr) {
  FillRect(cr, 14, 30, 8, 6, 0xC88462);
  cairo_save(cr);
  cairo_translate(cr, 18, 24);
  cairo_scale(cr, 8, 9);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  InkedFill(cr, VerticalGradient(16, 33, {{0, 0xFFD2A8}, {1, 0xE09A72}}), 2);
  for (double x : {13.0, 20.0}) {
    FillRect(cr, x, 23, 3, 3, kInk);
    FillRect(cr, x + 1, 23, 1, 1, 0xFFFFFF);
    FillRect(cr, x - 1, 21, 5, 1, 0x5A3020);
  }
  FillRect(cr, 18, 25, 1, 2, 0xC07A5A);
  FillRect(cr, 15, 28, 6, 2, 0x5A1A1A);
  FillRect(cr, 16, 28, 4, 1, 0xFFFFFF);
  FillRect(cr, 14, 27, 1, 1, 0x5A1A1A);
  FillRect(cr, 21, 27, 1, 1, 0x5A1A1A);
  FillRect(cr, 10, 21, 1, 7, 0x3A2A1A);
  FillRect(cr, 25, 21, 1, 7, 0x3A2A1A);
}

// A broad olive helmet with a brim and goggles pushed up on its front.
void PortraitHelmet(cairo_t* cr) {
  cairo_move_to(cr, 4, 20);
  cairo_curve_to(cr, 4, 4, 32, 4, 32, 20);
  cairo_close_path(cr);
  InkedFill(cr, VerticalGradient(6, 20, {{0, 0x9ABA5E}, {1, 0x48602E}}), 2);
  RoundedRect(cr, 2, 18, 32, 4, 2);
  InkedFill(cr, 0x3E5226, 1.5);
  FillRect(cr, 9, 8, 6, 2, 0xD0E8A0);
  FillRect(cr, 5, 13, 26, 3, 0x3A2A1A);
  for (double x : {13.0, 23.0}) {
    Disc(cr, x, 14, 3.4, kInk);
    Disc(cr, x, 14, 2.3, 0x4AB8E8);
    FillRect(cr, x - 1.5, 12.5, 1.5, 1.5, 0xFFFFFF);
  }
}

Picture DrawPortrait() {
  CairoCanvas c(36, 46);
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, 0, 0, 36, 46);
  FillWith(cr, VerticalGradient(0, 46, {{0, 0x2A3A7A}, {0.6, 0x7A4A88}, {1, 0xE07A4A}}));
  // Distant terraces behind him.
  FillRect(cr, 0, 34, 8, 12, 0x2E6A4A);
  FillRect(cr, 26, 31, 10, 15, 0x2E6A4A);
  FillRect(cr, 0, 34, 8, 1, 0x7AC05A);
  FillRect(cr, 26, 31, 10, 1, 0x7AC05A);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  PortraitShoulders(cr);
  PortraitFace(cr);
  PortraitHelmet(cr);
  // Frame: ink outside, gold inside.
  cairo_rectangle(cr, 0.5, 0.5, 35, 45);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, 1.5, 1.5, 33, 43);
  SetColour(cr, 0xFFC640, 0.8);
  cairo_stroke(cr);
  return c.ToPicture();
}

// ---- "button1.tga", "button2.tga": soft keys -------------------------------------

// The label goes at column 16 onward; the left end holds a lamp that lights up
// on the highlighted key.
Picture DrawButton(bool lit) {
  CairoCanvas c(60, 18);
  cairo_t* cr = c.cr;
  RoundedRect(cr, 0, 0, 60, 18, 6);
  SetColour(cr, kInk);
  cairo_fill(cr);
  RoundedRect(cr, 1, 1, 58, 16, 5);
  SetColour(cr, lit ? 0xFFE070 : 0x8A6A2A);
  cairo_fill(cr);
  RoundedRect(cr, 2, 2, 56, 14, 4);
  if (lit) {
    FillWith(cr, VerticalGradient(2, 16, {{0, 0xF0903A}, {0.5, 0xC85A1E}, {1, 0x8A3210}}));
  } else {
    FillWith(cr, VerticalGradient(2, 16, {{0, 0x4A5E9A}, {0.5, 0x2A3A6E}, {1, 0x18224A}}));
  }
  // Gloss on the upper half.
  RoundedRect(cr, 4, 3, 52, 4, 2);
  SetColour(cr, 0xFFFFFF, lit ? 0.28 : 0.16);
  cairo_fill(cr);
  // The lamp.
  cairo_arc(cr, 9, 9, 3.6, 0, 2 * M_PI);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_arc(cr, 9, 9, 2.5, 0, 2 * M_PI);
  SetColour(cr, lit ? 0xFFF6B0 : 0x3A2A20);
  cairo_fill(cr);
  if (lit) FillRect(cr, 8, 7, 1.5, 1.5, 0xFFFFFF);
  return Crisp(c.ToPicture(), kInk);
}

// ---- "pylup*.tga", "pylaf*.tga": list arrows ------------------------------------

Picture DrawListArrow(bool up, bool lit) {
  CairoCanvas c(15, 15);
  cairo_t* cr = c.cr;
  FillRect(cr, 0, 0, 15, 15, kInk);
  RoundedRect(cr, 1, 1, 13, 13, 3);
  SetColour(cr, lit ? 0xFFE070 : 0x8A6A2A);
  cairo_fill(cr);
  RoundedRect(cr, 2, 2, 11, 11, 2);
  if (lit) {
    FillWith(cr, VerticalGradient(2, 13, {{0, 0xF0903A}, {1, 0x8A3210}}));
  } else {
    FillWith(cr, VerticalGradient(2, 13, {{0, 0x4A5E9A}, {1, 0x18224A}}));
  }
  cairo_save(cr);
  if (!up) {
    cairo_translate(cr, 0, 15);
    cairo_scale(cr, 1, -1);
  }
  cairo_move_to(cr, 7.5, 3.5);
  cairo_line_to(cr, 12, 9);
  cairo_line_to(cr, 9.5, 9);
  cairo_line_to(cr, 9.5, 11.5);
  cairo_line_to(cr, 5.5, 11.5);
  cairo_line_to(cr, 5.5, 9);
  cairo_line_to(cr, 3, 9);
  cairo_close_path(cr);
  cairo_restore(cr);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  SetColour(cr, lit ? 0xFFFFFF : 0xFFD050);
  cairo_fill(cr);
  return c.ToPicture();
}

PictureFormat Opaque() {
  PictureFormat f;
  f.keyed = false;
  f.dither = true;
  return f;
}

PictureFormat Keyed() {
  PictureFormat f;
  f.keyed = true;
  f.dither = true;
  return f;
}

}  // namespace

void RegisterFrontEndPictures(ContentRegistry* registry) {
  const char* archive = "dravlen1";
  AddPicture(registry, archive, "back.tga", Opaque(), DrawBack);
  AddPicture(registry, archive, "frontpage.tga", Opaque(), DrawFrontPage);
  AddPicture(registry, archive, "velmologo.tga", Opaque(), DrawLogo);
  AddPicture(registry, archive, "pexo.tga", Opaque(), DrawPortrait);
  AddPicture(registry, archive, "button1.tga", Keyed(), [] { return DrawButton(false); });
  AddPicture(registry, archive, "button2.tga", Keyed(), [] { return DrawButton(true); });
  AddPicture(registry, archive, "pylup1.tga", Opaque(), [] { return DrawListArrow(true, false); });
  AddPicture(registry, archive, "pylup2.tga", Opaque(), [] { return DrawListArrow(true, true); });
  AddPicture(registry, archive, "pylaf1.tga", Opaque(), [] { return DrawListArrow(false, false); });
  AddPicture(registry, archive, "pylaf2.tga", Opaque(), [] { return DrawListArrow(false, true); });
  AddFrontEndCheck(registry);
}
