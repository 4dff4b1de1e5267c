// The landscape and water tiles: 128 x 128, seamless both ways.
//
// A map cell takes one texel of its tile, and the terrain code then smooths
// the colour map three times with a 2 x 2 box, so single-texel detail melts
// away: the tiles carry texture at 3 ... 12 texels (tufts, crowns, stones,
// ripples) on a colour that says at a glance which height band it is.
//
// Each tile is painted as a small height field with a colour on it and lit
// from the same side as the map's cast shadows (light arriving from +x, +y).
// Land tiles are stored darker than they are meant to look: the map's corner
// weights add up to 9/8 on each axis, which brightens every cell by about
// 81/64; storing the inverse makes the landscape come out as painted, and
// keeps red below full so a snowfield never turns 0xFFFF, the colour the sea
// plane treats as empty. Water tiles go to the sea as they are.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/landscape/noise.h"
#include "art/landscape/paint.h"
#include "art/landscape/painters.h"
#include "picture.h"

namespace {

using namespace landscape;

// Paints land and water tiles as layers on a height field, then lights them and encodes them as
// pictures. The two Draw functions at the end look a painter up in a table, hand it a fresh Art
// and pass the result to Finish. A painter first lays a base that overwrites height and colour,
// then calls blocks that add to or read what is already there, so the order of calls is part of
// the look. Seeds are fixed numbers, and noise periods and wrapped coordinates span the tile
// exactly, which keeps the output repeatable and the edges seamless.
constexpr int kSize = 128;
constexpr double kTau = 2 * M_PI;

// Stays in 0 ... 1 below zero as well: -0.25 gives 0.75. The band and dune painters rely on this,
// as noise can push their coordinates negative.
double Frac(double v) { return v - std::floor(v); }

// ---- noise on the tile --------------------------------------------------------

int Wrap(int i) { return i & (kSize - 1); }
// The i-th random value of a painter's stream `seed`, 0 ... 1.
double Rand(int i, int channel, uint32_t seed) { return Unit(LandscapeHash(i, channel, seed)); }

// Gradient noise summed over octaves; `cellsX` x `cellsY` lattice cells span
// the tile at the first octave, doubling each octave. About -0.7 ... 0.7.
double FbmXY(double x, double y, int cellsX, int cellsY, int octaves, uint32_t seed) {
  const double gain = 0.5;
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // The lattice period passed on equals the number of cells across the tile, so x = 128 lands on
    // the same lattice column as x = 0. Cell counts must stay whole numbers for that to hold.
    sum += amp * LandscapeNoise(x * cellsX / kSize, y * cellsY / kSize, cellsX, cellsY, seed + 101u * o);
    norm += amp;
    amp *= gain;
    cellsX *= 2;
    cellsY *= 2;
  }
  // Dividing by the summed amplitudes (1.75 for three octaves) keeps the range about the same
  // whatever the octave count, so thresholds elsewhere survive a change of octaves.
  return sum / norm;
}
double Fbm(double x, double y, int cells, int octaves, uint32_t seed) {
  return FbmXY(x, y, cells, cells, octaves, seed);
}

// Cellular noise: one jittered point per cell of an nx x ny grid.
struct Cell {
  double f1 = 1e9, f2 = 1e9;  // distances to the nearest and second nearest point
  uint32_t id = 0;            // the nearest point's hash
  double px = 0, py = 0;      // the nearest point (may lie off the tile)
};

// Searches the 5 x 5 cells around the point for the two nearest feature points. Painters mostly
// use f2 - f1, which is 0 on the border between two cells and grows inward, to draw cracks and
// gaps, and use id to give a whole cell one random trait.
Cell Worley(double x, double y, int nx, int ny, uint32_t seed, double jitter = 0.9) {
  const double sx = static_cast<double>(kSize) / nx, sy = static_cast<double>(kSize) / ny;
  const int cx = static_cast<int>(std::floor(x / sx)), cy = static_cast<int>(std::floor(y / sy));
  auto wrap = [](int i, int n) {
    i %= n;
    return i < 0 ? i + n : i;
  };
  // Only the starting cell needs the modulo; the loops then step the wrapped index alongside the
  // offset and reset it to 0 at the end of the grid.
  const int wx0 = wrap(cx - 2, nx), wy0 = wrap(cy - 2, ny);
  Cell cell;
  for (int dy = -2, wy = wy0; dy <= 2; ++dy, wy = wy + 1 == ny ? 0 : wy + 1) {
    for (int dx = -2, wx = wx0; dx <= 2; ++dx, wx = wx + 1 == nx ? 0 : wx + 1) {
      int gx = cx + dx, gy = cy + dy;
      // The hash takes the wrapped cell but the position below takes the unwrapped one. Both sides
      // of a seam thus see the same point, while px and py stay close to x and y, so callers can
      // subtract them without wrapping.
      uint32_t h = LandscapeHash(wx, wy, seed);
      double fx = (gx + 0.5 + jitter * (Unit(h) - 0.5)) * sx;
      double fy = (gy + 0.5 + jitter * (Unit(h * 0x2C1B3C6Du + 1u) - 0.5)) * sy;
      double d = (x - fx) * (x - fx) + (y - fy) * (y - fy);  // squared until the end
      if (d < cell.f1) {
        // The old nearest point becomes the second nearest, so f2 has to be set before f1 is
        // overwritten.
        cell.f2 = cell.f1;
        cell.f1 = d;
        cell.id = h;
        cell.px = fx;
        cell.py = fy;
      } else if (d < cell.f2) {
        cell.f2 = d;
      }
    }
  }
  cell.f1 = std::sqrt(cell.f1);
  cell.f2 = std::sqrt(cell.f2);
  return cell;
}

// ---- the painted tile ------------------------------------------------------------

struct Art {
  std::vector<double> height = std::vector<double>(kSize * kSize, 0.0);
  std::vector<Rgb> colour = std::vector<Rgb>(kSize * kSize);
  std::vector<double> glow = std::vector<double>(kSize * kSize, 0.0);  // share lit by itself
  double relief = 1.0;                                                 // slope per height unit
  double sheen = 0.0;                                                  // glassy highlights
  // Any integer is a valid coordinate, as Wrap masks the low bits: -1 becomes 127 and 128 becomes
  // 0. The mask works only while kSize is a power of two.
  double& H(int x, int y) { return height[Wrap(y) * kSize + Wrap(x)]; }
  double H(int x, int y) const { return height[Wrap(y) * kSize + Wrap(x)]; }
  Rgb& C(int x, int y) { return colour[Wrap(y) * kSize + Wrap(x)]; }
};

// Runs row by row on the one Art, so a paint function that reads neighbours it also writes would
// see a mixture of old and new values. Blocks that need a neighbourhood take a BoxMean copy
// beforehand.
template <class F>
void EachTexel(F paint) {
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) paint(x, y);
  }
}

using Palette = std::vector<uint32_t>;
// Expects u in 0 ... 1 and at least one colour. With four colours, u = 0.6 gives 2.4 and so entry
// 2; the min catches u = 1. Listing a colour several times raises its share.
Rgb Pick(const Palette& palette, double u) {
  return Hex(palette[std::min(palette.size() - 1, static_cast<size_t>(u * palette.size()))]);
}

// A raised shape (a crown, a stone, a tuft, a pad): a dome standing `lift`
// above `base`, kept where it is higher than what is there. `lobes` ripples
// its outline (conifers, palms); `stretch` draws it out along y.
struct Blob {
  // The base is an absolute height, not one measured from the ground below. A blob whose dome
  // stays under the existing surface leaves no mark, so callers on high ground must pass a
  // matching base.
  double x = 0, y = 0, r = 2, lift = 1, base = 0;
  Rgb colour;
  // A share of the radius: 0.2 lets the outline swing between 0.8 r and 1.2 r. It takes effect
  // only when lobeCount is not 0.
  double lobes = 0;
  int lobeCount = 0;
  double phase = 0;
  double stretch = 1;
  double rim = 0.25;  // darkening toward the edge
};

void Raise(Art* art, const Blob& b) {
  // The box must hold the widest lobe, drawn out by the stretch, plus a texel to spare. For r =
  // 5.5 and lobes = 0.45 that is 8.975 texels. Distances use the unwrapped ix and iy and only the
  // array access wraps, so a shape crossing an edge carries on at the opposite one.
  const double reach = b.r * (1 + b.lobes) * std::max(1.0, b.stretch) + 1;
  for (int iy = static_cast<int>(std::floor(b.y - reach)); iy <= static_cast<int>(std::ceil(b.y + reach)); ++iy) {
    for (int ix = static_cast<int>(std::floor(b.x - reach)); ix <= static_cast<int>(std::ceil(b.x + reach)); ++ix) {
      double dx = ix - b.x, dy = (iy - b.y) / b.stretch;
      double radius = b.r;
      if (b.lobeCount) radius *= 1 + b.lobes * std::cos(b.lobeCount * std::atan2(dy, dx) + b.phase);
      double d = std::hypot(dx, dy) / radius;
      // Leaving at the outline also keeps the square root below from seeing a negative value.
      if (d >= 1) continue;
      double h = b.base + b.lift * std::sqrt(1 - d * d);
      // The higher surface wins, and on equal heights the earlier one stays. Overlaps of shapes
      // with a fixed base therefore do not depend on the order they are drawn in.
      if (h <= art->H(ix, iy)) continue;
      art->H(ix, iy) = h;
      art->C(ix, iy) = b.colour * (1 - b.rim * d * d);
    }
  }
}

// Points spread evenly: an n x n grid, each jittered inside its cell.
struct Spot {
  double x, y;
  uint32_t id;
};
// Returns n * n spots, so n = 26 means 676 of them about 4.9 texels apart. A jitter of 1 lets a
// spot fall anywhere in its cell, while 0 would leave a plain grid. Channels 0, 1 and 2 keep the
// two coordinates and the id independent of each other.
std::vector<Spot> Spread(int n, double jitter, uint32_t seed) {
  std::vector<Spot> spots;
  const double step = static_cast<double>(kSize) / n;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      int k = j * n + i;
      spots.push_back({(i + 0.5 + jitter * (Rand(k, 0, seed) - 0.5)) * step,
                       (j + 0.5 + jitter * (Rand(k, 1, seed) - 0.5)) * step, LandscapeHash(k, 2, seed)});
    }
  }
  // Drawn top to bottom, so later shapes overlap earlier ones as seen from the south.
  std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.y < b.y; });
  return spots;
}
// Unlike Spread this has no grid, so spots may bunch up or coincide. Coordinates lie in 0 ... 128,
// the upper end excluded.
std::vector<Spot> Scatter(int count, uint32_t seed) {
  std::vector<Spot> spots;
  for (int k = 0; k < count; ++k)
    spots.push_back({Rand(k, 0, seed) * kSize, Rand(k, 1, seed) * kSize, LandscapeHash(k, 2, seed)});
  return spots;
}

// The mean of each texel's (2r + 1) x (2r + 1) neighbourhood, wrapping.
std::vector<double> BoxMean(const std::vector<double>& field, int radius) {
  // Averaging rows first and then columns of that result equals the mean over the full square, but
  // reads 2 (2r + 1) values a texel instead of (2r + 1) squared. The second pass needs the first
  // one complete, hence the two separate sweeps.
  std::vector<double> rows(field.size()), out(field.size());
  const double count = 2.0 * radius + 1;
  EachTexel([&](int x, int y) {
    double sum = 0;
    for (int d = -radius; d <= radius; ++d) sum += field[y * kSize + Wrap(x + d)];
    rows[y * kSize + x] = sum / count;
  });
  EachTexel([&](int x, int y) {
    double sum = 0;
    for (int d = -radius; d <= radius; ++d) sum += rows[Wrap(y + d) * kSize + x];
    out[y * kSize + x] = sum / count;
  });
  return out;
}

// Hollows darker than the ground around them.
void Occlude(Art* art, int radius, double strength) {
  // Compares each texel with the mean height around it and changes colour only, so heights stay as
  // they were. It has to run after the shapes that form the hollows. With strength 0.12, a texel 2
  // units below its surroundings loses 24% of its brightness; raised texels are left as they are.
  const std::vector<double> around = BoxMean(art->height, radius);
  EachTexel([&](int x, int y) {
    double depth = std::max(0.0, around[y * kSize + x] - art->H(x, y));
    art->C(x, y) = art->C(x, y) * (1 - Clamp01(strength * depth));
  });
}

// ---- from painting to picture ---------------------------------------------------

// The mean level each stored channel value 0 ... limit comes out at under the
// map's corner weights (both axes 9/8, each term truncated, clipped at `limit`).
std::vector<double> CornerGains(int limit) {
  std::vector<double> gains;
  for (int v = 0; v <= limit; ++v) {
    int sum = 0;
    for (int fy = 0; fy < 8; ++fy) {
      for (int fx = 0; fx < 8; ++fx) {
        // The two weights of an axis add up to 9 eighths, and each product is cut to a whole
        // number before the sum. For v = 24 the first axis gives 27 at fx = 0 (24 + 3); the second
        // then gives 29 or 30, and the mean over all 64 positions is 29.5.
        int top = (v * (8 - fx) >> 3) + (v * (fx + 1) >> 3);
        sum += std::min((top * (8 - fy) >> 3) + (top * (fy + 1) >> 3), limit);
      }
    }
    gains.push_back(sum / 64.0);
  }
  return gains;
}

// The stored level (continuous, 0 ... limit) that comes out as `target`.
double StoredLevel(double target, int limit) {
  static const std::vector<double> gain5 = CornerGains(31), gain6 = CornerGains(63);
  // Any limit other than 63 reads the five-bit table, so callers must pass 31 or 63.
  const std::vector<double>& gain = limit == 63 ? gain6 : gain5;
  for (int v = 0; v < limit; ++v) {
    // Walks up to the first step of the table that reaches the target and interpolates inside it.
    // A target of 29.5 on the 31 scale is met at the entry for 24, so 24 is returned. Targets
    // above the whole table end up at the limit.
    if (target <= gain[v + 1]) {
      double span = gain[v + 1] - gain[v];
      return v + (span > 0 ? Clamp01((target - gain[v]) / span) : 0.0);
    }
  }
  return limit;
}

// Clamping before the conversion matters because lighting can push a channel past full, and an
// oversized value would spill into the neighbouring channel when the bytes are packed.
uint32_t Byte(double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Land: the look divided by the corner weights, red kept at most 24 of 31.
uint32_t StoredLand(Rgb c) {
  // Works in the levels of a 5-6-5 colour, 31 for red and blue and 63 for green, then scales the
  // result back to a byte.
  double r = StoredLevel(Clamp01(c.r) * 31, 31) * 255 / 31;
  double g = StoredLevel(Clamp01(c.g) * 63, 63) * 255 / 63;
  double b = StoredLevel(Clamp01(c.b) * 31, 31) * 255 / 31;
  // 199 is the largest byte whose top five bits still read 24 (199 >> 3 = 24, 200 >> 3 = 25).
  return 0xFF000000u | std::min(Byte(r), 199u) << 16 | Byte(g) << 8 | Byte(b);
}

uint32_t StoredWater(Rgb c) { return 0xFF000000u | Byte(c.r * 255) << 16 | Byte(c.g * 255) << 8 | Byte(c.b * 255); }

// Turns heights into slopes by differences between wrapped neighbours, so the shading is seamless
// too. The painted colour is then shaded, given highlights if the tile has sheen, and pulled back
// toward its unshaded self where it glows.
Picture Finish(const Art& art, bool land) {
  const double lx = 1, ly = 1, lz = 1.3, ln = std::sqrt(lx * lx + ly * ly + lz * lz);
  // The light that level ground receives, about 0.68. Dividing by it below makes shade exactly 1
  // on the level, so flat areas keep the colour they were painted in.
  const double flat = lz / ln;
  Picture out(kSize, kSize);
  EachTexel([&](int x, int y) {
    double gx = (art.H(x + 1, y) - art.H(x - 1, y)) * 0.5 * art.relief;
    double gy = (art.H(x, y + 1) - art.H(x, y - 1)) * 0.5 * art.relief;
    double nn = std::sqrt(gx * gx + gy * gy + 1);
    double lit = std::max(0.0, (-gx * lx - gy * ly + lz) / (ln * nn));
    // A slope falling by 1 toward +x has gx = -1 and gets lit = 0.85, hence a shade of about 1.23.
    // A texel turned fully away would come to 0.1 and is held at 0.3, which keeps colour in the
    // shadows.
    double shade = std::clamp(1 + 0.9 * (lit / flat - 1), 0.3, 1.5);
    const int i = y * kSize + x;
    Rgb c = art.colour[i] * shade;
    if (art.sheen > 0) {
      // Half-way between the light and a viewer overhead.
      double hx = lx / ln, hy = ly / ln, hz = lz / ln + 1, hn = std::sqrt(hx * hx + hy * hy + hz * hz);
      // The high power confines the highlight to slopes tilted close to the half-way direction;
      // level ground still gets about 0.12 of it.
      double glint = std::pow(std::max(0.0, (-gx * hx - gy * hy + hz) / (hn * nn)), 24);
      c = c + Rgb{0.75, 0.72, 0.9} * (art.sheen * glint);
    }
    // Comes after both shade and sheen, so a glow of 1 cancels the two and returns the painted
    // colour.
    c = Mix(c, art.colour[i], art.glow[i]);
    out.argb[i] = land ? StoredLand(c) : StoredWater(c);
  });
  return out;
}

// ---- building blocks ---------------------------------------------------------------

// Mottled ground between two colours.
void Ground(Art* art, uint32_t a, uint32_t b, int cells, uint32_t seed, double roughness = 0.6) {
  // Overwrites height and colour, so this belongs at the start of a painter. Noise of 0 gives an
  // even mix of the two colours, and beyond 0.35 either way one colour is pure. The height uses
  // another seed, so bumps do not follow the mottling.
  EachTexel([&](int x, int y) {
    double n = Fbm(x, y, cells, 4, seed);
    art->C(x, y) = Mix(Hex(a), Hex(b), Smooth(-0.35, 0.35, n));
    art->H(x, y) = roughness * Fbm(x, y, 8, 3, seed + 7);
  });
}

// Patches of another colour where the noise runs high.
void Patches(Art* art, uint32_t colour, int cells, double from, double to, double strength, uint32_t seed,
             double lift = 0) {
  EachTexel([&](int x, int y) {
    // Both tint and lift scale with t, so a patch fades out in height as it does in colour. A
    // negative lift sinks the patch, and the default of 0 leaves the height alone.
    double t = Smooth(from, to, Fbm(x, y, cells, 3, seed)) * strength;
    art->C(x, y) = Mix(art->C(x, y), Hex(colour), t);
    art->H(x, y) += lift * t;
  });
}

// Ripples along the wave vector (kx, ky) cycles per tile, bent by noise and
// fading in and out in patches.
void Ripples(Art* art, int kx, int ky, double amplitude, double bend, uint32_t seed, double tint = 0.05) {
  EachTexel([&](int x, int y) {
    // kx and ky are whole cycles, so the phase has advanced by full turns at the far edge and the
    // sine meets itself. The bend is in radians and comes from tiling noise, which keeps that
    // true.
    double phase = kTau * (kx * x + ky * y) / kSize + bend * Fbm(x, y, 3, 3, seed);
    double s = std::sin(phase + 0.6 * std::sin(phase));  // steeper on the lee side
    s *= 0.25 + 0.75 * Smooth(-0.25, 0.3, Fbm(x, y, 3, 2, seed + 9));
    art->H(x, y) += amplitude * s;
    art->C(x, y) = art->C(x, y) * (1 + tint * s);
  });
}

void Stones(Art* art, int count, double rMin, double rMax, const Palette& palette, double lift, uint32_t seed,
            double base = 0) {
  for (const Spot& s : Scatter(count, seed)) {
    Blob b;
    b.x = s.x;
    b.y = s.y;
    b.r = rMin + (rMax - rMin) * Unit(s.id);
    // Lift is a factor on the radius, so big stones also stand taller: r = 2 with lift 0.6 gives a
    // dome of 1.2 above the base.
    b.lift = lift * b.r;
    b.base = base;
    // Multiplying the hash before taking Unit again gives the colour a draw of its own; reusing
    // s.id unchanged would tie colour to size.
    b.colour = Pick(palette, Unit(s.id * 2654435761u + 7u));
    Raise(art, b);
  }
}

// Grass tufts: small bumps a little lighter or darker than the ground.
void Tufts(Art* art, int n, double rMin, double rMax, uint32_t light, uint32_t dark, uint32_t seed) {
  for (const Spot& s : Spread(n, 1.0, seed)) {
    Blob b;
    b.x = s.x;
    b.y = s.y;
    b.r = rMin + (rMax - rMin) * Unit(s.id);
    b.lift = 0.9 * b.r;
    // The tuft stands on the surface found under its centre, which may include tufts raised before
    // it, and takes more than half of its colour from there. Whatever the tufts should blend with
    // has to be painted first.
    b.base = art->H(static_cast<int>(s.x), static_cast<int>(s.y));
    b.colour = Mix(art->C(static_cast<int>(s.x), static_cast<int>(s.y)), Hex((s.id & 1) ? light : dark), 0.45);
    b.rim = 0.35;
    Raise(art, b);
  }
}

// Flowers (or leaves, shells): little dots in clumps.
void Dots(Art* art, int clumps, int perClump, double spread, double r, const Palette& palette, uint32_t seed) {
  // A clump picks one colour for all its dots, and its id serves as the seed for their places and
  // sizes. Dots may land off the tile at either side; the height lookup and Raise both wrap them.
  for (const Spot& c : Scatter(clumps, seed)) {
    Rgb colour = Pick(palette, Unit(c.id));
    for (int k = 0; k < perClump; ++k) {
      Blob b;
      b.x = c.x + spread * (Rand(k, 3, c.id) - 0.5) * 2;
      b.y = c.y + spread * (Rand(k, 4, c.id) - 0.5) * 2;
      b.r = r * (0.8 + 0.5 * Rand(k, 5, c.id));
      b.base = art->H(static_cast<int>(b.x), static_cast<int>(b.y));
      b.lift = 0.8;
      b.colour = colour;
      b.rim = 0.1;
      Raise(art, b);
    }
  }
}

// Tree crowns over a ground colour; a share of them are pointed conifers.
void Crowns(Art* art, int n, double rMin, double rMax, const Palette& broadleaf, const Palette& conifer,
            double coniferShare, uint32_t seed) {
  for (const Spot& s : Spread(n, 0.9, seed)) {
    Blob b;
    b.x = s.x;
    b.y = s.y;
    // The id is scrambled with a different multiplier for each trait, so kind, size, colour and
    // outline turn do not move together.
    const bool pointed = Unit(s.id * 747796405u + 3u) < coniferShare;
    b.r = (rMin + (rMax - rMin) * Unit(s.id)) * (pointed ? 0.8 : 1.0);
    // Conifers come out narrower but a little taller: a drawn radius of 5 becomes 4 wide with a
    // lift of 5.2, against 5 and 5 for a broadleaf crown.
    b.lift = b.r * (pointed ? 1.3 : 1.0);
    b.base = 1.0;
    b.colour = Pick(pointed ? conifer : broadleaf, Unit(s.id * 2654435761u + 11u));
    b.lobeCount = pointed ? 8 : 5;
    b.lobes = pointed ? 0.2 : 0.09;
    b.phase = kTau * Unit(s.id * 1103515245u + 5u);
    b.rim = 0.3;
    Raise(art, b);
  }
  // Leaf clumps on the crowns.
  EachTexel([&](int x, int y) {
    // Crowns start at a base of 1.0 and the forest floor stays far below that, so this height test
    // keeps the clumps off the bare ground and the very rims of crowns.
    if (art->H(x, y) < 1.2) return;
    double n = Fbm(x, y, 32, 2, seed + 5);
    art->H(x, y) += 0.8 * n;
    art->C(x, y) = art->C(x, y) * (1 + 0.18 * n);
  });
  Occlude(art, 3, 0.12);
}

// Rock: rugged ridges broken into ledges, with a few cracks.
struct RockLook {
  uint32_t light, dark, crack;
  int cells = 4;        // ridge scale: lattice cells across the tile
  double ledges = 3;    // steps over the ridge height
  // 0.5 shows cracks wherever the masking noise is above about 0, roughly half the area; higher
  // values uncover more of them.
  double cracks = 0.5;  // share of the fracture lines that show
};
double Ridged(double x, double y, int cells, int octaves, uint32_t seed) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // The noise passes through 0 along winding lines. Folding it there makes those lines the
    // crests at value 1, and squaring narrows them.
    double n = 1 - std::abs(LandscapeNoise(x * cells / kSize, y * cells / kSize, cells, cells, seed + 31u * o));
    sum += amp * n * n;
    norm += amp;
    amp *= 0.5;
    cells *= 2;
  }
  return sum / norm;
}
// Assigns every height and colour, so stones, patches and snow have to follow it. Heights reach
// about 4.5, which is why callers that put stones on rock pass a base of 2.5 to 3.2.
void Rock(Art* art, const RockLook& look, uint32_t seed) {
  EachTexel([&](int x, int y) {
    // The same bent coordinates feed both the ridges and the cracks, so the two twist together.
    // The bend is itself tiling noise and does not open a seam.
    double wx = 7 * Fbm(x, y, 3, 2, seed + 3), wy = 7 * Fbm(x, y, 3, 2, seed + 4);
    double ridge = Ridged(x + wx, y + wy, look.cells, 4, seed);
    double t = ridge * look.ledges;
    // Each step is level for the first 55% and climbs over the rest. With 3 ledges, a ridge of 0.6
    // gives t = 1.8: one full step plus 0.58 of the next, or 0.53 in all.
    double stepped = (std::floor(t) + Smooth(0.55, 1.0, Frac(t))) / look.ledges;
    Cell w = Worley(x + wx, y + wy, 2 * look.cells + 1, 2 * look.cells + 1, seed + 1);
    double shows = Smooth(0.0, 0.12, Fbm(x, y, 4, 2, seed + 5) + look.cracks - 0.5);
    // Full on the border between two cells and gone where the two distances differ by 1.6 texels.
    double crack = (1 - Smooth(0, 1.6, w.f2 - w.f1)) * shows;
    double n = Fbm(x, y, 16, 2, seed + 6);
    art->H(x, y) = 4.5 * (0.4 * ridge + 0.6 * stepped) + 0.5 * n - 1.6 * crack;
    Rgb c = Mix(Hex(look.dark), Hex(look.light), Clamp01(1.3 * stepped - 0.1 + 0.5 * n));
    c = c * (0.94 + 0.12 * Fbm(x, y, 5, 3, seed + 7));
    art->C(x, y) = Mix(c, Hex(look.crack), 0.8 * crack);
  });
  Occlude(art, 2, 0.18);
}

// Snow lying in the hollows and flats of whatever is painted, smoothing it.
void SnowCover(Art* art, double amount, uint32_t seed) {
  // Taken before any snow falls, so each texel is judged by the original surface and not by snow
  // already laid next to it.
  const std::vector<double> around = BoxMean(art->height, 2);
  EachTexel([&](int x, int y) {
    double base = around[y * kSize + x];
    // A texel below its surroundings gains cover, 0.12 for a hollow 2 units deep, and a raised one
    // loses it. The amount shifts the whole balance: -0.22 leaves scattered patches, while 0.12
    // covers most of the ground.
    double lie = Fbm(x, y, 4, 4, seed) + amount + 0.06 * (base - art->H(x, y));
    double t = Smooth(-0.04, 0.1, lie);
    // The edges are given high to low, so thin snow takes the bluer colour and thick snow the
    // white.
    Rgb snow = Mix(Hex(0xF2F6FC), Hex(0xC4D2EC), Smooth(0.25, -0.1, lie));
    art->C(x, y) = Mix(art->C(x, y), snow, t);
    // Moves the surface toward the local mean plus 0.4, which is what rounds off the rock beneath.
    art->H(x, y) += t * (base + 0.4 - art->H(x, y));
  });
}

// A base layer that also sets the relief, so a caller wanting another value must set it
// afterwards. The drift waves run 3 and 7 whole cycles along the axes and therefore tile.
void Snowfield(Art* art, uint32_t bright, uint32_t shadow, double drift, uint32_t seed) {
  EachTexel([&](int x, int y) {
    double n = Fbm(x, y, 3, 4, seed);
    double phase = kTau * (3 * x + 7 * y) / kSize + 4 * Fbm(x, y, 3, 3, seed + 1);
    double sastrugi = std::sin(phase) * Smooth(-0.2, 0.35, Fbm(x, y, 4, 2, seed + 2));
    art->H(x, y) = 2.6 * n + drift * sastrugi + 0.3 * Fbm(x, y, 16, 2, seed + 3);
    art->C(x, y) = Mix(Hex(bright), Hex(shadow), Smooth(0.3, -0.6, n));
  });
  art->relief = 1.1;
}

// Still water standing in the low places, inside a darker rim of wet ground.
void Puddles(Art* art, uint32_t water, double amount, uint32_t seed) {
  EachTexel([&](int x, int y) {
    double n = Fbm(x, y, 3, 3, seed) + amount;
    // Wetness starts at lower noise than the pool does, and the band between them is the dark rim.
    // With an amount of -0.22 the water begins where the noise passes 0.21.
    double wet = Smooth(-0.12, 0.0, n), pool = Smooth(-0.01, 0.08, n);
    Rgb c = art->C(x, y) * (1 - 0.25 * wet);
    art->C(x, y) = Mix(c, Hex(water) * (0.95 + 0.1 * Fbm(x, y, 8, 2, seed + 1)), pool);
    // Replaces the ground's height by a constant -0.5 under the pool, so open water is lit evenly
    // and shows none of the bumps below it.
    art->H(x, y) = art->H(x, y) * (1 - pool) - 0.5 * pool;
  });
}

// Rounded pebbles, a colour each, with `gap` showing between them.
void Pebbles(Art* art, int cells, const Palette& palette, uint32_t gap, uint32_t seed, double fill = 0.5) {
  const double step = static_cast<double>(kSize) / cells;
  EachTexel([&](int x, int y) {
    double wx = 2 * Fbm(x, y, 4, 2, seed + 1), wy = 2 * Fbm(x, y, 4, 2, seed + 2);
    Cell c = Worley(x + wx, y + wy, cells, cells, seed, 0.8);
    double angle = kTau * Unit(c.id * 40503u + 1u), aspect = 0.65 + 0.35 * Unit(c.id * 9301u + 2u);
    // The nearest point was found in bent coordinates, so the bend has to be added here as well or
    // the pebbles would slip off their centres.
    double dx = x + wx - c.px, dy = y + wy - c.py;
    double u = dx * std::cos(angle) + dy * std::sin(angle), v = (-dx * std::sin(angle) + dy * std::cos(angle)) / aspect;
    // For 12 cells and a fill of 0.45 the radius runs from 3.6 to 5.76 texels in cells about 10.7
    // across.
    double radius = step * fill * (0.75 + 0.45 * Unit(c.id * 7919u + 3u));
    double d = std::hypot(u, v) / radius;
    // The first factor rounds off the pebble's own outline. The second closes it at the cell
    // border, so a large pebble leaves a gap instead of being cut off hard by its neighbour.
    double inside = Smooth(1.0, 0.8, d) * Smooth(0, 1.2, c.f2 - c.f1);
    art->H(x, y) = 1.8 * std::sqrt(std::max(0.0, 1 - d * d)) * inside;
    Rgb colour = Pick(palette, Unit(c.id * 2246822519u + 3u)) * (0.9 + 0.2 * Unit(c.id * 3266489917u + 5u));
    Rgb under = Hex(gap) * (0.9 + 0.2 * Fbm(x, y, 16, 2, seed + 3));
    art->C(x, y) = Mix(under, colour * (1 - 0.15 * d * d), inside);
  });
  Occlude(art, 2, 0.15);
}

// ---- water -------------------------------------------------------------------------

struct WaterLook {
  uint32_t deep, shallow, crest, foam;
  double foamAmount = 0;  // 0 calm ... 0.2 breaking
  double swell = 1;
};

void Waves(Art* art, const WaterLook& look, uint32_t seed) {
  EachTexel([&](int x, int y) {
    double low = Fbm(x, y, 2, 3, seed);
    // Few cells along x and many along y draw the crests out along x. The high powers below then
    // thin them: 0.9 to the sixth is already down to 0.53.
    double r1 = 1 - std::abs(FbmXY(x, y, 3, 8, 3, seed + 1));
    double r2 = 1 - std::abs(FbmXY(x, y, 5, 12, 2, seed + 2));
    double ridge = 0.7 * std::pow(r1, 6) + 0.45 * std::pow(r2, 8);
    art->H(x, y) = look.swell * (2.2 * ridge + 0.6 * low);
    Rgb c = Mix(Hex(look.deep), Hex(look.shallow), Smooth(-0.45, 0.45, low));
    c = Mix(c, Hex(look.crest), Clamp01(ridge * 0.85));
    // With an amount of 0 both edges of the step would be 1 and Smooth would divide by zero, so
    // calm water must skip this.
    if (look.foamAmount > 0) {
      double foam = Smooth(1 - look.foamAmount, 1.0, ridge + 0.25 * Fbm(x, y, 12, 2, seed + 3));
      c = Mix(c, Hex(look.foam), foam);
    }
    art->C(x, y) = c;
  });
  art->relief = 0.5;
}

// Sunlight focused by the ripples onto a shallow floor: a net of bright lines.
void Caustics(Art* art, uint32_t colour, double strength, uint32_t seed) {
  EachTexel([&](int x, int y) {
    double wx = 4 * Fbm(x, y, 3, 2, seed + 1), wy = 4 * Fbm(x, y, 3, 2, seed + 2);
    // The factor on the coordinates and the period must be the same number for the net to tile.
    // The second net uses another scale and a crosswise bend, so its lines do not run along those
    // of the first.
    double a = 1 - std::abs(LandscapeNoise((x + wx) * 6 / kSize, (y + wy) * 6 / kSize, 6, 6, seed));
    double b = 1 - std::abs(LandscapeNoise((x - wy) * 10 / kSize, (y + wx) * 10 / kSize, 10, 10, seed + 3));
    double line = std::max(std::pow(a, 10), 0.7 * std::pow(b, 12));
    art->C(x, y) = Mix(art->C(x, y), Hex(colour), strength * line);
  });
}

// ---- temperate ------------------------------------------------------------------------

void Beach(Art* a) {
  Ground(a, 0xF2DEA6, 0xDCC28A, 4, 101, 0.4);
  Patches(a, 0xC4A87A, 3, 0.05, 0.4, 0.55, 102);
  Ripples(a, 12, 5, 0.7, 7.0, 103);
  // Stones follow the ripples, which would otherwise add their height and tint across them.
  Stones(a, 24, 1.3, 2.4, {0xB0A08A, 0x9A8C7A, 0xC4B49C, 0xA08470}, 0.6, 104);
  Stones(a, 18, 0.9, 1.3, {0xFAF2E6, 0xF0DED0}, 0.6, 105);
  a->relief = 0.6;
}

void Meadow(Art* a, uint32_t light, uint32_t dark, uint32_t deep, uint32_t tuftLight, uint32_t seed,
            const Palette& flowers) {
  Ground(a, dark, light, 4, seed, 0.8);
  Patches(a, deep, 3, 0.1, 0.45, 0.6, seed + 1);
  Tufts(a, 26, 1.6, 2.6, tuftLight, deep, seed + 2);
  // GoldenGrass passes no flowers, and Pick needs at least one colour to choose from.
  if (!flowers.empty()) Dots(a, 16, 6, 4.0, 0.9, flowers, seed + 3);
  a->relief = 0.8;
}

void Forest(Art* a, uint32_t groundA, uint32_t groundB, const Palette& broadleaf, const Palette& conifer,
            double coniferShare, uint32_t seed) {
  Ground(a, groundA, groundB, 6, seed, 0.2);
  Crowns(a, 15, 4.2, 6.8, broadleaf, conifer, coniferShare, seed + 1);
  a->relief = 0.55;
}

void AlpineRock(Art* a) {
  Rock(a, {0xA8A096, 0x6E6C68, 0x3C3834, 4, 3, 0.5}, 201);
  // Cover goes on in layers: plants over the bare rock, then snow over both.
  Patches(a, 0x6E7F45, 5, 0.15, 0.4, 0.55, 202);
  SnowCover(a, -0.22, 203);
  a->relief = 0.9;
}

void Snow(Art* a) { Snowfield(a, 0xF4F7FC, 0xC2D2EC, 0.3, 301); }

// ---- desert -------------------------------------------------------------------------

void PaleSand(Art* a) {
  Ground(a, 0xF2E0AA, 0xE6CC92, 4, 401, 0.3);
  Ripples(a, 16, 7, 0.6, 8.0, 402, 0.07);
  Stones(a, 20, 1.0, 2.0, {0xB89C74, 0x9C8062}, 0.7, 403);
  a->relief = 0.7;
}

void Dunes(Art* a) {
  EachTexel([&](int x, int y) {
    // 2x + y advances by whole numbers across the tile, two dunes along x and one along y, so the
    // fractional part lines up at the edges.
    double s = Frac((2 * x + 1 * y) / static_cast<double>(kSize) + 0.9 * Fbm(x, y, 2, 3, 411));
    // Both slopes pass half height, at s = 0.36 going up and at s = 0.86 coming down.
    double profile = s < 0.72 ? s / 0.72 : (1 - s) / 0.28;  // long windward slope, short steep lee
    a->H(x, y) = 6 * Smooth(0, 1, profile);
    a->C(x, y) = Mix(Hex(0xD89450), Hex(0xF2BE78), Clamp01(0.3 + 0.7 * profile + 0.3 * Fbm(x, y, 6, 3, 412)));
  });
  Ripples(a, 14, 9, 0.3, 6.0, 413, 0.04);
  a->relief = 0.9;
}

void Sandstone(Art* a) {
  const Palette bands = {0xD88850, 0xC26A3C, 0xE4A466, 0xB45A36, 0xDC9A5A};
  EachTexel([&](int x, int y) {
    // Ten bands run down the tile and the five colours repeat twice, so the bottom edge continues
    // with the right colour. The band count has to remain a multiple of the palette size.
    double coord = 10.0 * y / kSize + 1.4 * Fbm(x, y, 2, 3, 421);
    double f = Frac(coord);
    int band = static_cast<int>(std::floor(coord)) % 5;
    // Noise can make the coordinate negative and the remainder with it, which would index before
    // the palette.
    if (band < 0) band += 5;
    Cell c = Worley(x, y, 5, 10, 422);
    double crack = (1 - Smooth(0, 1.3, c.f2 - c.f1)) * Smooth(-0.05, 0.1, Fbm(x, y, 4, 2, 425));
    a->H(x, y) = 1.4 * Smooth(0.78, 0.95, f) + 0.6 * f + 0.6 * Fbm(x, y, 8, 3, 423) - 1.0 * crack;
    Rgb colour = Hex(bands[band]) * (0.92 + 0.16 * Fbm(x, y, 16, 2, 424));
    a->C(x, y) = Mix(colour, Hex(0x7A3A22), 0.6 * crack);
  });
  a->relief = 1.0;
}

void Mesa(Art* a) {
  Rock(a, {0xB86A42, 0x6E3420, 0x3E1C12, 4, 4, 0.4}, 431);
  Stones(a, 34, 1.3, 2.2, {0x6E7034, 0x828040, 0x5A6030}, 0.8, 432, 3.2);
  a->relief = 0.9;
}

void BleachedRock(Art* a) {
  Rock(a, {0xF2E8D4, 0xCCB8A2, 0x9C8C7E, 5, 2, 0.3}, 441);
  Patches(a, 0xE8C8B4, 4, 0.1, 0.4, 0.5, 442);
  a->relief = 0.6;
}

// ---- volcanic ------------------------------------------------------------------------

void Ash(Art* a) {
  Ground(a, 0x4A4644, 0x605854, 4, 501, 0.5);
  Ripples(a, 11, 6, 0.5, 7.0, 502, 0.06);
  Stones(a, 50, 0.9, 1.7, {0x9A948E, 0x868078, 0xA8A29A}, 0.7, 503);
  Stones(a, 20, 1.0, 1.8, {0x7A4A3A, 0x8A5442}, 0.7, 504);
  a->relief = 0.7;
}

void Basalt(Art* a) {
  EachTexel([&](int x, int y) {
    Cell c = Worley(x + 1.5 * Fbm(x, y, 4, 2, 514), y + 1.5 * Fbm(x, y, 4, 2, 515), 9, 9, 511, 0.75);
    // One value for the whole cell sets both height and brightness, so higher columns are also
    // paler.
    double level = Unit(c.id);
    double edge = 1 - Smooth(0, 2.0, c.f2 - c.f1);
    a->H(x, y) = 2.2 * level - 1.8 * edge + 0.3 * Fbm(x, y, 16, 2, 512);
    Rgb top = Mix(Hex(0x44464C), Hex(0x6A6A70), level) * (0.95 + 0.1 * Fbm(x, y, 24, 2, 513));
    a->C(x, y) = Mix(top, Hex(0x1E2024), 0.8 * edge);
  });
  Patches(a, 0x6A625C, 4, 0.1, 0.35, 0.65, 516, 0.5);  // ash blown into drifts
  a->relief = 1.0;
}

void LavaCrust(Art* a) {
  EachTexel([&](int x, int y) {
    double wx = 2.5 * Fbm(x, y, 4, 2, 523), wy = 2.5 * Fbm(x, y, 4, 2, 524);
    Cell c = Worley(x + wx, y + wy, 6, 6, 521);
    Cell f = Worley(x, y, 13, 13, 522);
    double crack = 1 - Smooth(0, 3.2, c.f2 - c.f1);
    double fine = (1 - Smooth(0, 1.3, f.f2 - f.f1)) * 0.5;
    // Fine cracks count for half at most, so they glow more dimly than the wide ones between the
    // plates.
    double hot = std::max(std::pow(crack, 1.4), fine * (0.6 + 0.4 * Fbm(x, y, 4, 2, 525)));
    a->H(x, y) = 1.5 * Smooth(0, 6, c.f2 - c.f1) + 0.4 * Fbm(x, y, 12, 3, 526) - 1.5 * hot;
    Rgb crust = Mix(Hex(0x2A2220), Hex(0x3E302C), Clamp01(0.5 + Fbm(x, y, 8, 3, 527)));
    crust = Mix(crust, Hex(0x6A2A1A), Smooth(0.1, 0.6, crack) * 0.6);
    Rgb glow = Mix(Hex(0xD83C10), Hex(0xFFD84C), Smooth(0.4, 1.0, hot));
    a->C(x, y) = Mix(crust, glow, Smooth(0.25, 0.6, hot));
    // The same ramp as the colour mix above, so exactly the texels that show lava escape the
    // shading.
    a->glow[Wrap(y) * kSize + Wrap(x)] = Smooth(0.25, 0.6, hot);
  });
  a->relief = 0.8;
}

void Obsidian(Art* a) {
  EachTexel([&](int x, int y) {
    Cell c = Worley(x + 4 * Fbm(x, y, 3, 2, 532), y + 4 * Fbm(x, y, 3, 2, 533), 7, 7, 531);
    // Gives every cell a random slope of up to 0.45 a texel on each axis. The cell becomes a
    // tilted plane, and each one catches the light and the sheen differently.
    double tx = 0.9 * (Unit(c.id * 48271u + 1u) - 0.5), ty = 0.9 * (Unit(c.id * 69621u + 2u) - 0.5);
    double edge = 1 - Smooth(0, 1.2, c.f2 - c.f1);
    a->H(x, y) = tx * (x - c.px) + ty * (y - c.py) + 2 * Unit(c.id) - 1.2 * edge;
    a->C(x, y) = Mix(Mix(Hex(0x1C1826), Hex(0x2E2640), Unit(c.id * 3u + 1u)), Hex(0x0C0A10), 0.6 * edge);
  });
  a->relief = 1.2;
  a->sheen = 0.55;
}

void SnowyAsh(Art* a) {
  // Has to come first, as it overwrites what is there; the streaks then darken and lower the
  // finished snow.
  Snowfield(a, 0xE2E4E8, 0xB4B8C4, 0.3, 541);
  EachTexel([&](int x, int y) {
    double streak = Smooth(0.05, 0.35, FbmXY(x, y, 2, 9, 3, 542));
    a->C(x, y) = Mix(a->C(x, y), Hex(0x5E5A58), 0.75 * streak);
    a->H(x, y) -= 0.5 * streak;
  });
}

void LavaLake(Art* a) {
  const double step = kSize / 5.0;
  EachTexel([&](int x, int y) {
    double n = Fbm(x, y, 4, 4, 551);
    double wx = 5 * Fbm(x, y, 3, 2, 552), wy = 5 * Fbm(x, y, 3, 2, 553);
    Cell c = Worley(x + wx, y + wy, 5, 5, 554);
    // Radii lie between about 5.1 and 10.8 texels in cells 25.6 across, so melt stays visible
    // between the plates.
    double radius = step * (0.2 + 0.22 * Unit(c.id * 7919u + 3u));
    double d = c.f1 / radius;
    // About 65% of the cells carry a plate. The rim below uses the same test, so cells without a
    // plate do not get a bright ring around nothing.
    double plate = Unit(c.id) > 0.35 ? Smooth(1.0, 0.85, d) * Smooth(0, 2, c.f2 - c.f1) : 0.0;
    double rim = Unit(c.id) > 0.35 ? Smooth(1.5, 1.0, d) * (1 - plate) : 0.0;
    Rgb molten = Mix(Hex(0xD8461A), Hex(0xFFB83C), Smooth(-0.3, 0.5, n));
    molten = Mix(molten, Hex(0xFFF0A0), std::max(Smooth(0.3, 0.6, n) * 0.6, rim * 0.7));
    Rgb crust = Mix(Hex(0x2C201C), Hex(0x4A2A20), Clamp01(0.5 + Fbm(x, y, 10, 2, 555)));
    a->C(x, y) = Mix(molten, crust, plate);
    a->H(x, y) = 1.5 * plate + 0.3 * n;
    // Melt shows its painted colour unshaded, while the plates are lit like solid ground.
    a->glow[Wrap(y) * kSize + Wrap(x)] = 1 - plate;
  });
  a->relief = 0.8;
}

// ---- arctic --------------------------------------------------------------------------

void IceShore(Art* a) {
  Pebbles(a, 12, {0x8A969E, 0x9EA8AE, 0x7C868E, 0xAEB4B6}, 0xC8D6E0, 601, 0.45);
  Stones(a, 10, 3.0, 5.0, {0xDCEBF4, 0xC8E0EE}, 0.5, 602, 1.0);
  a->relief = 0.8;
}

void Tundra(Art* a) {
  Ground(a, 0x74783E, 0x8E8A50, 5, 611, 0.6);
  Patches(a, 0x9C6C3C, 6, 0.15, 0.4, 0.6, 612);
  Tufts(a, 22, 1.5, 2.4, 0xA8A468, 0x5A5E30, 613);
  Stones(a, 16, 1.4, 2.6, {0x8A8A8C, 0x747478}, 0.8, 614, 0.5);
  SnowCover(a, -0.12, 615);
  a->relief = 0.8;
}

void DeepSnow(Art* a) { Snowfield(a, 0xF0F4FA, 0xB8CAE6, 0.6, 621); }

void Glacier(Art* a) {
  EachTexel([&](int x, int y) {
    double n = Fbm(x, y, 4, 4, 631);
    double coord = (9.0 * y + 2.0 * x) / kSize + 0.35 * Fbm(x, y, 3, 3, 632);
    // The distance from the middle of the period, doubled: a fraction of 0.02 or 0.98 gives 0.96
    // and lies in a crevasse, 0.5 gives 0.
    double split = std::abs(Frac(coord) - 0.5) * 2;  // 1 on a crevasse
    double open = Smooth(-0.1, 0.1, FbmXY(x, y, 2, 6, 2, 633));
    double crevasse = Smooth(0.84, 0.96, split) * open;
    a->H(x, y) = 1.5 * n - 2.5 * crevasse;
    Rgb ice = Mix(Hex(0x94C4E2), Hex(0xD0E8F4), Smooth(-0.4, 0.4, n));
    a->C(x, y) = Mix(ice, Hex(0x24548E), crevasse);
  });
  a->relief = 1.0;
}

void IceCap(Art* a) { Snowfield(a, 0xF6F9FC, 0xD2DEF0, 0.15, 641); }

void IcyWater(Art* a) {
  Waves(a, {0x143A5E, 0x1E4C74, 0x5E90B8, 0xD8E8F2, 0.05, 0.7}, 651);
  EachTexel([&](int x, int y) {
    Cell c = Worley(x, y, 6, 6, 652);
    // About 40% of the cells carry a floe. The distance from the cell border then shapes it: open
    // water at the border, a tinted underwater shelf, and ice from about 3 inward.
    if (Unit(c.id) < 0.6) return;
    double inside = c.f2 - c.f1;
    double floe = Smooth(2.5, 3.5, inside), under = Smooth(1.0, 2.5, inside) * (1 - floe);
    a->C(x, y) = Mix(Mix(a->C(x, y), Hex(0x5AA8C8), 0.7 * under), Hex(0xE8F2F8), floe);
    a->H(x, y) += 1.6 * floe;
  });
}

// ---- highland ------------------------------------------------------------------------

void Shingle(Art* a) {
  Pebbles(a, 14, {0x8C847A, 0x6E6862, 0xA49C8E, 0x7A6A58, 0x969088}, 0x5E564E, 701, 0.55);
  a->relief = 0.9;
}

void HeatherMoor(Art* a) {
  Ground(a, 0x76864A, 0x8A9650, 4, 711, 0.7);
  // Recolours the ground before the tufts are raised, because they take part of their colour from
  // what lies under them.
  EachTexel([&](int x, int y) {
    double t = Smooth(-0.1, 0.15, Fbm(x, y, 5, 3, 712));
    a->C(x, y) = Mix(a->C(x, y), Mix(Hex(0x7C4478), Hex(0xA06AA2), Clamp01(0.5 + Fbm(x, y, 16, 2, 713))), t);
  });
  Tufts(a, 24, 1.6, 2.6, 0xB27CB4, 0x5A3A58, 714);
  Stones(a, 6, 2.0, 3.2, {0x8C8A86, 0x7A7874}, 0.8, 715, 0.6);
  a->relief = 0.8;
}

void Bracken(Art* a) {
  Ground(a, 0x9A6230, 0xAE7436, 4, 721, 0.6);
  Patches(a, 0x6E7E36, 4, 0.1, 0.35, 0.7, 722);
  Tufts(a, 24, 1.8, 2.8, 0xC88A44, 0x6A4422, 723);
  Stones(a, 14, 3.5, 6.5, {0x8A8884, 0x9A9690, 0x76746E}, 0.8, 724, 0.5);
  // Runs after the stones, so that the ground around their feet is darkened.
  Occlude(a, 3, 0.12);
  a->relief = 0.8;
}

void Crags(Art* a) {
  Rock(a, {0x8A8A90, 0x505056, 0x26262C, 4, 3, 0.6}, 731);
  Stones(a, 30, 0.9, 1.5, {0xA8B04A, 0xC0B85A}, 0.3, 732, 2.5);
  a->relief = 1.1;
}

void SnowyCrags(Art* a) {
  Rock(a, {0x8A8A90, 0x505056, 0x26262C, 4, 3, 0.6}, 741);
  SnowCover(a, 0.12, 742);
  a->relief = 1.0;
}

// ---- autumn --------------------------------------------------------------------------

void MudBank(Art* a) {
  Ground(a, 0x6E4E34, 0x8A6646, 5, 801, 0.7);
  Puddles(a, 0x7A8C98, -0.22, 802);
  // Leaves come after the puddles, which would otherwise tint and flatten them; this way they also
  // float on the water.
  Dots(a, 24, 4, 5.0, 1.1, {0xE07A2A, 0xC8421E, 0xE8B034, 0xA8562A}, 803);
  a->relief = 0.7;
}

void GoldenGrass(Art* a) {
  Meadow(a, 0xDAB44C, 0xBC9C40, 0xA48E3A, 0xF0D070, 811, {});
  Patches(a, 0x8E9C42, 4, 0.2, 0.45, 0.6, 812);
}

void AutumnWood(Art* a) {
  Forest(a, 0x3E2C1C, 0x54402A, {0xD8722A, 0xC2421E, 0xE8AE34, 0xB8582A, 0xCC8A2C, 0x8E9A34}, {0x4E6A34, 0x5A7438},
         0.15, 821);
}

void BareRock(Art* a) {
  Rock(a, {0x9A8C7C, 0x625648, 0x362E28, 4, 3, 0.5}, 831);
  Stones(a, 22, 1.8, 3.0, {0x8A3A2A, 0x9E4A2E, 0x5E4A44}, 0.8, 832, 3.0);
  a->relief = 0.9;
}

void Frost(Art* a) {
  Rock(a, {0xA09A94, 0x746E68, 0x46403C, 5, 2, 0.4}, 841);
  SnowCover(a, 0.05, 842);
  // A final wash of 35% over snow and rock alike, in colour only, so the lighting still shows the
  // relief.
  EachTexel([&](int x, int y) { a->C(x, y) = Mix(a->C(x, y), Hex(0xD8DEE6), 0.35); });
}

void LeafPond(Art* a) {
  Waves(a, {0x2A4252, 0x40606E, 0x7E9AA8, 0xC8D4D8, 0.0, 0.5}, 851);
  Dots(a, 30, 3, 6.0, 1.5, {0xE07A2A, 0xE8B034, 0xC8421E}, 852);
}

// ---- tropical -----------------------------------------------------------------------

void CoralSand(Art* a) {
  Ground(a, 0xFAEED6, 0xEEDAC0, 4, 901, 0.3);
  Ripples(a, 13, 8, 0.5, 7.0, 902, 0.05);
  Stones(a, 30, 1.0, 1.8, {0xF2A098, 0xF8C8B4, 0xFFF6EC}, 0.7, 903);
  a->relief = 0.6;
}

void PalmGrass(Art* a) {
  Meadow(a, 0x8CD446, 0x6CB838, 0x4C9A2C, 0xB0E468, 911, {0xF05A8A, 0xFFD040});
  for (const Spot& s : Spread(4, 0.9, 912)) {
    // Three overlapping crowns, up to 9 texels from the spot on each axis, form one group. Lobes
    // of 0.45 cut deep into the outline and give it a star shape.
    for (int k = 0; k < 3; ++k) {
      Blob b;
      b.x = s.x + 18 * (Rand(k, 0, s.id) - 0.5);
      b.y = s.y + 18 * (Rand(k, 1, s.id) - 0.5);
      b.r = 5.5 + 2 * Rand(k, 2, s.id);
      b.lift = 4;
      b.base = 1.5;
      b.colour = Hex(k == 1 ? 0x2E8236 : 0x3A9A3C);
      b.lobeCount = 7;
      b.lobes = 0.45;
      b.phase = kTau * Rand(k, 3, s.id);
      b.rim = 0.4;
      Raise(a, b);
    }
  }
  Occlude(a, 3, 0.1);
}

void Jungle(Art* a) {
  Forest(a, 0x0C4422, 0x165A2C,
         {0x1E8848, 0x2AA052, 0x3CB44A, 0x168040, 0x2A9446, 0x1E8848, 0x2AA052, 0x3CB44A, 0x168040, 0x2A9446, 0x1E8848,
          0x2AA052, 0x3CB44A, 0xD84C9A, 0x2A9446, 0xF0902C},
         {0x127A3E, 0x1E6E3A}, 0.2, 921);
}

void MossyRock(Art* a) {
  Rock(a, {0x64625C, 0x3C3A36, 0x1E1C1A, 4, 3, 0.5}, 931);
  EachTexel([&](int x, int y) {
    // Depends on the finished rock height, so moss settles on the upper ledges and leaves the low
    // ground and cracks bare, with noise breaking up the line.
    double moss = Smooth(1.2, 2.6, a->H(x, y) + 1.5 * Fbm(x, y, 6, 3, 932));
    a->C(x, y) = Mix(a->C(x, y), Mix(Hex(0x3E8A34), Hex(0x5AA63E), Clamp01(0.5 + Fbm(x, y, 16, 2, 933))), moss);
  });
  a->relief = 1.0;
}

void MistyPeak(Art* a) {
  Rock(a, {0xA0AAA0, 0x6E7872, 0x48504C, 5, 2, 0.4}, 941);
  Patches(a, 0x5E8A4E, 5, 0.2, 0.45, 0.5, 942);
  EachTexel([&](int x, int y) {
    double mist = Smooth(-0.2, 0.35, Fbm(x, y, 3, 3, 943));
    a->C(x, y) = Mix(a->C(x, y), Hex(0xE6ECEA), 0.75 * mist);
    // Flattens the surface where the mist is thick; otherwise sharp shading would show through the
    // pale colour.
    a->H(x, y) *= 1 - 0.7 * mist;
  });
}

void Lagoon(Art* a) {
  Waves(a, {0x16A4BC, 0x4CD4D8, 0x9CF0EC, 0xF0FFFC, 0.0, 0.4}, 951);
  Patches(a, 0x148AA0, 5, 0.15, 0.4, 0.6, 952);
  Caustics(a, 0xC8FAF4, 0.4, 953);
}

// ---- swamp --------------------------------------------------------------------------

void MudFlats(Art* a) {
  EachTexel([&](int x, int y) {
    Cell c = Worley(x + 3 * Fbm(x, y, 4, 2, 1004), y + 3 * Fbm(x, y, 4, 2, 1005), 8, 8, 1001);
    double crack = (1 - Smooth(0, 1.4, c.f2 - c.f1)) * Smooth(-0.1, 0.1, Fbm(x, y, 4, 2, 1006));
    double n = Fbm(x, y, 4, 4, 1002);
    a->H(x, y) = 0.8 * Smooth(0, 4, c.f2 - c.f1) + 0.4 * n - 0.8 * crack;
    Rgb mud = Mix(Hex(0x544A30), Hex(0x6E6240), Smooth(-0.35, 0.35, n));
    a->C(x, y) = Mix(mud, Hex(0x2E2818), 0.7 * crack);
  });
  // Drowns the cracks painted above, since the pools replace both colour and height.
  Puddles(a, 0x62766A, -0.2, 1003);
  a->relief = 0.7;
}

void Reeds(Art* a) {
  Ground(a, 0x566634, 0x6A7A3C, 4, 1011, 0.4);
  for (const Spot& s : Spread(30, 1.0, 1012)) {
    Blob b;
    b.x = s.x;
    b.y = s.y;
    b.r = 0.9 + 0.5 * Unit(s.id);
    b.stretch = 2.6;
    b.lift = 2.0;
    b.colour = Pick({0xA8A84C, 0x8C9A42, 0xC8B860, 0x7A8A3A}, Unit(s.id * 2654435761u + 1u));
    b.rim = 0.2;
    Raise(a, b);
  }
  // Comes after the reeds on purpose of order: the patches tint and lower whatever stands there,
  // reeds included.
  Patches(a, 0x5E7060, 4, 0.25, 0.35, 0.8, 1013, -1.0);
  a->relief = 0.7;
}

void BogWood(Art* a) {
  Forest(a, 0x26301C, 0x343E22, {0x4A5E2A, 0x3C4E26, 0x5E6E34, 0x52643A}, {0x34482A, 0x2E4026}, 0.4, 1021);
  Patches(a, 0x8A9A7A, 10, 0.3, 0.5, 0.45, 1022);
}

void MossyStones(Art* a) {
  Pebbles(a, 7, {0x6E7C5C, 0x7A8468, 0x5E6A50, 0x848A74}, 0x3A4428, 1031, 0.55);
  Patches(a, 0x4E7A34, 5, 0.1, 0.35, 0.6, 1032);
  a->relief = 0.9;
}

void FogTops(Art* a) {
  Ground(a, 0x8E9A86, 0xA4AE9A, 4, 1041, 0.6);
  Patches(a, 0x4A5638, 16, 0.15, 0.3, 0.75, 1042, 0.6);
  EachTexel([&](int x, int y) {
    double fog = Smooth(-0.3, 0.3, Fbm(x, y, 3, 3, 1043));
    a->C(x, y) = Mix(a->C(x, y), Hex(0xC8D0C4), 0.7 * fog);
    a->H(x, y) *= 1 - 0.6 * fog;
  });
}

void SwampWater(Art* a) {
  Waves(a, {0x2C3A22, 0x3E4E2C, 0x5E6E44, 0x7A8A52, 0.0, 0.3}, 1051);
  Patches(a, 0x6A7A34, 4, 0.15, 0.4, 0.7, 1052);
  for (const Spot& s : Scatter(22, 1053)) {
    Blob b;
    b.x = s.x;
    b.y = s.y;
    b.r = 2.4 + 1.6 * Unit(s.id);
    b.lift = 0.8;
    b.base = 1;
    b.colour = Hex((s.id & 3) ? 0x4E8E36 : 0x62A240);
    // With a single lobe the outline runs once from 0.75 r to 1.25 r around the centre, turned by
    // the random phase.
    b.lobeCount = 1;
    b.lobes = 0.25;  // the pad's notch
    b.phase = kTau * Unit(s.id * 3u + 1u);
    b.rim = 0.3;
    Raise(a, b);
  }
  // One dot a clump and a spread of 0 put five single dots right on their scattered spots.
  Dots(a, 5, 1, 0, 1.0, {0xF0A0C8}, 1054);
}

void Ocean(Art* a) { Waves(a, {0x164C8C, 0x2672B2, 0x78B8E8, 0xE4F2FA, 0.06, 1.0}, 1101); }
void StormySea(Art* a) { Waves(a, {0x223A40, 0x344E54, 0x6A8488, 0xE2ECEC, 0.16, 1.3}, 1111); }
void Shallows(Art* a) {
  Ground(a, 0x44C2BA, 0x6CD0C0, 3, 1121, 0.3);
  Patches(a, 0xCCC48C, 3, 0.05, 0.4, 0.7, 1122);
  Patches(a, 0x2E9A8A, 5, 0.25, 0.45, 0.6, 1123);
  Caustics(a, 0xDCFCF2, 0.5, 1124);
  a->relief = 0.4;
}
// Uses the ordinary waves with an orange foam colour. No glow is set, so the bright parts are
// shaded like any other water.
void LavaSea(Art* a) { Waves(a, {0x0C1222, 0x1C2236, 0x4A2C38, 0xF0883A, 0.09, 1.0}, 1131); }
void Loch(Art* a) { Waves(a, {0x1E2A32, 0x2E4050, 0x74889E, 0xB8C4CC, 0.0, 0.6}, 1141); }

using Painter = void (*)(Art*);

void TemperateMeadow(Art* a) {
  Meadow(a, 0x86C84C, 0x5CA436, 0x3E8A2C, 0x9AD860, 121, {0xF6E04C, 0xF8F6EC, 0xC888E8, 0xF07850});
}
void TemperateForest(Art* a) {
  Forest(a, 0x22401C, 0x34562A, {0x3E7E30, 0x4C8C34, 0x336E2C, 0x5A9A3A}, {0x2A5E3A, 0x24523A}, 0.35, 131);
}

// Rows are materials and columns the height keys 0 ... 4, from lowest to highest. The position in
// the table is the only link between a number and its painter, so reordering rows changes which
// material gets which look.
constexpr Painter kRamps[][5] = {
    {Beach, TemperateMeadow, TemperateForest, AlpineRock, Snow},
    {PaleSand, Dunes, Sandstone, Mesa, BleachedRock},
    {Ash, Basalt, LavaCrust, Obsidian, SnowyAsh},
    {IceShore, Tundra, DeepSnow, Glacier, IceCap},
    {Shingle, HeatherMoor, Bracken, Crags, SnowyCrags},
    {MudBank, GoldenGrass, AutumnWood, BareRock, Frost},
    {CoralSand, PalmGrass, Jungle, MossyRock, MistyPeak},
    {MudFlats, Reeds, BogWood, MossyStones, FogTops},
};

// Rows follow the same material order as kRamps. A nullptr marks a material with one water only,
// and callers must not ask for water 1 there, as the entry is called directly.
constexpr Painter kWaters[][2] = {
    {Ocean, StormySea}, {Shallows, nullptr}, {LavaSea, LavaLake}, {IcyWater, nullptr},
    {Loch, nullptr},    {LeafPond, nullptr}, {Lagoon, nullptr},   {SwampWater, nullptr},
};

}  // namespace

Picture DrawRampTile(int material, int key) {
  Art art;
  kRamps[material][key](&art);
  // True selects the encoding that makes up for the corner weights; the water tiles pass false and
  // keep their colours.
  return Finish(art, true);
}

Picture DrawWaterTile(int material, int water) {
  Art art;
  kWaters[material][water](&art);
  return Finish(art, false);
}
