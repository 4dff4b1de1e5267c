/*
 * Colours are unpacked into 8-bit channels, worked on as doubles and packed again in one place,
 * which does all the rounding and clamping. Shapes are pure functions of a point; RenderScene
 * samples such a function into a picture, and AddOutline then reads the finished pixels' alpha, so
 * it has to run after the drawing. Nothing is kept between calls, and noise depends on its
 * arguments and seed alone.
 */
#include "art/weapons/paint.h"

#include <algorithm>
#include <cmath>

#include "art/landscape/noise.h"

namespace weapon_art {

namespace {
uint32_t Channel(Rgb c, int shift) { return (c >> shift) & 255; }

Rgb Pack(double r, double g, double b) {
  // Clamping comes before the shifts because a value above 255 would spill into the next channel:
  // 300 becomes 255, -20 becomes 0.
  auto clamp = [](double v) { return static_cast<Rgb>(std::lround(std::clamp(v, 0.0, 255.0))); };
  return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// The same threshold at which a keyed PictureFormat turns a pixel into the key.
bool Opaque(uint32_t argb) { return (argb >> 24) >= 128; }
}  // namespace

Rgb Mix(Rgb a, Rgb b, double t) {
  t = Clamp01(t);
  // The cast to double keeps the difference signed; unsigned subtraction would wrap when b is
  // darker. From 200 to 100 at t = 0.25 gives 175.
  auto lerp = [&](int shift) { return Channel(a, shift) + (double(Channel(b, shift)) - Channel(a, shift)) * t; };
  return Pack(lerp(16), lerp(8), lerp(0));
}

Rgb Scale(Rgb c, double f) { return Pack(Channel(c, 16) * f, Channel(c, 8) * f, Channel(c, 0) * f); }

Rgb Gradient(const Rgb* stops, int count, double t) {
  const double at = Clamp01(t) * (count - 1);
  // Holds i + 1 inside the array at t = 1: with 4 stops, at = 3 and i = 2, so the fraction is 1
  // and the last stop comes out whole. Needs at least 2 stops.
  const int i = std::min(static_cast<int>(at), count - 2);
  return Mix(stops[i], stops[i + 1], at - i);
}

double Hash01(int x, int y, uint32_t seed) { return LandscapeHash(x, y, seed) / 4294967296.0; }

double AngularNoise(double angle, int lobes, uint32_t seed) {
  // One-dimensional gradient noise on `lobes` lattice points round the turn.
  const double turns = angle / (2 * M_PI), t = (turns - std::floor(turns)) * lobes;
  // j wraps to point 0 after the last lobe, so the noise closes without a seam. i wraps too, since
  // a tiny negative angle can round t up to lobes itself.
  const int i = static_cast<int>(t) % lobes, j = (i + 1) % lobes;
  const double f = t - std::floor(t), fade = f * f * f * (f * (f * 6 - 15) + 10);
  const double g0 = 2 * Hash01(i, 0, seed) - 1, g1 = 2 * Hash01(j, 0, seed) - 1;
  // Zero at each lattice point. Halfway between gradients 1 and -1 the bracket is 0.5, so doubling
  // brings the peak to 1.
  return 2 * (g0 * f + fade * (g1 * (f - 1) - g0 * f));
}

double PlaneNoise(double x, double y, double wavelength, uint32_t seed) {
  // A period far beyond any picture: the noise never visibly repeats.
  return LandscapeNoise(x / wavelength + 64, y / wavelength + 64, 4096, 4096, seed);
}

double Clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  // A segment of no length counts as the point a, avoiding 0 / 0.
  const double t = length2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / length2) : 0;
  return std::hypot(ax + t * dx - px, ay + t * dy - py);
}

double StarReach(double dx, double dy, double r, double turn, double exponent) {
  const double c = std::cos(turn), s = std::sin(turn);
  // The absolute values fold all four rays into one quadrant.
  const double u = std::fabs(dx * c + dy * s), v = std::fabs(-dx * s + dy * c);
  return std::pow(std::pow(u, exponent) + std::pow(v, exponent), 1 / exponent) / r;
}

Picture RenderScene(int w, int h, const Scene& scene) {
  constexpr int kSamples = 4;
  Picture picture(w, h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int covered = 0;
      double r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Hit hit = scene(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
          if (!hit.covered) continue;
          ++covered;
          r += Channel(hit.colour, 16);
          g += Channel(hit.colour, 8);
          b += Channel(hit.colour, 0);
        }
      }
      // 8 of the 16 samples suffice. Fewer leave the pixel at alpha 0, and an empty one never
      // reaches the division below.
      if (2 * covered < kSamples * kSamples) continue;
      // Dividing by the covered samples only keeps edge pixels from darkening toward the empty
      // background.
      picture.At(x, y) = 0xFF000000u | Pack(r / covered, g / covered, b / covered);
    }
  }
  return picture;
}

void AddOutline(Picture* picture, double tint) {
  constexpr Rgb kInk = 0x0A0A12;
  // Neighbours are read from this copy; otherwise fresh ink would count as opaque and the outline
  // would spread across the picture.
  const Picture before = *picture;
  for (int y = 0; y < before.height; ++y) {
    for (int x = 0; x < before.width; ++x) {
      if (Opaque(before.At(x, y))) continue;
      int count = 0;
      double r = 0, g = 0, b = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= before.width || ny >= before.height || !Opaque(before.At(nx, ny))) continue;
          ++count;
          r += Channel(before.At(nx, ny), 16);
          g += Channel(before.At(nx, ny), 8);
          b += Channel(before.At(nx, ny), 0);
        }
      }
      if (count == 0) continue;
      picture->At(x, y) = 0xFF000000u | Mix(kInk, Pack(r / count, g / count, b / count), tint);
    }
  }
}

Rgb Cel(const Tones& tones, double nx, double ny, double nz) {
  // Unit vector toward the light: up, left and toward the viewer.
  constexpr double kLx = -0.48, kLy = -0.6, kLz = 0.64;
  const double lit = nx * kLx + ny * kLy + nz * kLz;
  // Tested from brightest down. A surface facing the viewer has lit = 0.64, just under the light
  // tone, so it takes mid.
  if (lit > 0.94) return tones.shine;
  if (lit > 0.66) return tones.light;
  if (lit > 0.2) return tones.mid;
  return tones.dark;
}

Rgb CelBall(const Tones& tones, double x, double y, double cx, double cy, double r) {
  const double nx = (x - cx) / r, ny = (y - cy) / r;
  // Beyond the rim the root's argument would be negative; holding it at 0 treats the point as
  // facing sideways.
  return Cel(tones, nx, ny, std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny)));
}

}  // namespace weapon_art
