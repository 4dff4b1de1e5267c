// The blast sheets: sixteen 64 x 64 frames of a burst, played one after the
// other where a shell lands. The view copies their texels as they are (black
// skipped, nothing blended), so every burst is drawn in solid colours: it
// thins out by dropping pixels rather than by fading, and lights its edges
// in dark reds and smoke greys so it reads against sky and ground alike.
#include <algorithm>
#include <cmath>

#include "art/weapons/paint.h"
#include "art/weapons/weapons.h"

using namespace weapon_art;

const BlastSheet kBlastSheetArt[kBlastSheetKinds] = {
    {"explode.tga", "the common burst"},
    {"explode2.tga", "the big one (Suicide, Nuke)"},
    {"explode3.tga", "the Zapper's electric burst"},
    {"telestar.tga", "the teleport's sparkle"},
};

namespace {

constexpr uint32_t kClear = 0;
uint32_t Lit(Rgb colour) { return 0xFF000000u | colour; }

// ---- fireballs -------------------------------------------------------------------

// How a fireball grows, burns and turns to smoke.
struct FireStyle {
  double startRadius, growth, growRate;  // radius: start + growth (1 - e^(-f / rate))
  double heatStart, heatDrop;            // heat at the centre: start - drop f
  double riseFrom, rise;                 // the cloud climbs `rise` pixels a frame from frame riseFrom
  double thinFrom;                       // the smoke starts to thin out at this frame
  const Rgb* fire;                       // colours from cool to hottest
  int fireStops;
  const Rgb* smoke;  // shadowed to lit
  int smokeStops;
  uint32_t seed;
};

constexpr Rgb kCommonFire[] = {0x8A2010, 0xD83A12, 0xFF7A18, 0xFFB828, 0xFFE860, 0xFFFCE0};
constexpr Rgb kCommonSmoke[] = {0x342C26, 0x54493F, 0x7A6E60, 0xA49886};
constexpr Rgb kBigFire[] = {0x9A2812, 0xE8501A, 0xFF9A28, 0xFFD850, 0xFFF6B0, 0xFFFFFF, 0xEAF2FF};
constexpr Rgb kBigSmoke[] = {0x2C2C32, 0x4A4A52, 0x706E76, 0x9C98A0};

constexpr FireStyle kCommonStyle = {3, 22.5, 3.0, 1.35, 0.14, 6, 0.35, 8, kCommonFire, 6, kCommonSmoke, 4, 301};
constexpr FireStyle kBigStyle = {4, 21, 3.2, 1.9, 0.16, 6, 0.4, 9, kBigFire, 7, kBigSmoke, 4, 401};

double FireRadius(const FireStyle& s, int f) { return s.startRadius + s.growth * (1 - std::exp(-f / s.growRate)); }

// Late smoke breaks up into clumps from its rim inward: a smooth field picks
// the pixels that go, a little hash frays the clumps' edges.
bool Thinned(const FireStyle& s, double x, double y, double rho, int f) {
  if (f < s.thinFrom) return false;
  const double amount = std::pow((f - s.thinFrom + 1) / (kBlastFrames - s.thinFrom), 1.1);
  const double clump = 0.5 + 0.5 * PlaneNoise(x, y, 3.5, s.seed + 4);
  const double fray = Hash01(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), s.seed + f);
  return 0.75 * clump + 0.25 * fray < amount * (0.45 + 0.75 * rho);
}

// Every other pixel: a glow or a soft edge the view cannot blend, stippled.
bool Stipple(double x, double y) {
  return (static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(y))) % 2 == 0;
}

// The smoke the fireball leaves: a heap of round puffs round the centre,
// each shaded as a ball lit from above, so the cloud reads as billows rather
// than as one disc. Writes the shade of the frontmost puff at (x, y); false
// outside the cloud and on the stippled half of its soft outer edge.
bool SmokePuffs(const FireStyle& s, double x, double y, double radius, Rgb* colour) {
  constexpr int kPuffs = 9;
  constexpr double kLx = -0.4, kLy = -0.8, kLz = 0.45;  // light from above
  double best = -1, nx = 0, ny = 0, nz = 0;
  int covering = 0;
  for (int k = 0; k < kPuffs; ++k) {
    const double angle = 2 * M_PI * (k + 0.4 * Hash01(k, 0, s.seed + 6)) / (kPuffs - 1);
    const double out = k == 0 ? 0 : radius * (0.36 + 0.2 * Hash01(k, 1, s.seed + 6));
    const double r = radius * (k == 0 ? 0.62 : 0.4 + 0.12 * Hash01(k, 2, s.seed + 6));
    const double px = out * std::cos(angle), py = out * std::sin(angle);
    const double d2 = (x - px) * (x - px) + (y - py) * (y - py);
    if (d2 >= r * r) continue;
    ++covering;
    // Puffs nearer the cloud's middle stand in front of the outer ones.
    const double h = std::sqrt(r * r - d2), front = h + (radius - out) * 0.3;
    if (front <= best) continue;
    best = front;
    nx = (x - px) / r, ny = (y - py) / r, nz = h / r;
  }
  if (best < 0) return false;
  const bool edge = nz < 0.32;
  if (edge && covering == 1 && !Stipple(x, y)) return false;
  // Inside the cloud each puff's edge is drawn darker, outlining the billows.
  const double swirl = PlaneNoise(x, y, 3, s.seed + 5);
  const double lit = edge ? 0.1 : Clamp01(0.28 + 0.6 * (nx * kLx + ny * kLy + nz * kLz) + 0.12 * swirl);
  *colour = Gradient(s.smoke, s.smokeStops, lit);
  return true;
}

// The fireball, and later its smoke, at (x, y) from the frame's centre.
uint32_t Fireball(const FireStyle& s, double x, double y, int f) {
  const double cy = -s.rise * std::max(0.0, f - s.riseFrom);
  const double dx = x, dy = y - cy, d = std::hypot(dx, dy), angle = std::atan2(dy, dx);
  const double grown = FireRadius(s, f);
  const double radius = grown * (1 + 0.1 * AngularNoise(angle + 0.05 * f, 7, s.seed) +
                                 0.05 * AngularNoise(angle - 0.03 * f, 15, s.seed + 1));
  const double rho = d / radius;
  Rgb smoke = 0;
  const bool puffed = f >= 3 && SmokePuffs(s, dx, dy, grown, &smoke);
  if ((rho > 1 && !puffed) || Thinned(s, dx, dy, std::min(rho, 1.0), f)) return kClear;
  const double swirl = 0.55 * PlaneNoise(x, y + 0.9 * f, 5, s.seed + 2) + 0.3 * PlaneNoise(x, y, 2.5, s.seed + 3);
  // The rim stays a quarter as hot as the core: a young fireball burns to its
  // edge, and smoke creeps in from the rim as it cools.
  const double heat = rho > 1 ? 0 : std::max(0.0, s.heatStart - s.heatDrop * f) * (1 - 0.75 * rho * rho) + 0.22 * swirl;
  if (!puffed) {
    if (f >= 3 && heat < 0.2) return kClear;  // past the puffs only flame shows
    smoke = s.smoke[0];                       // the thin smoky rim of a young fireball
  }
  if (heat < 0.12) return Lit(smoke);
  if (heat < 0.2) return Lit(Mix(smoke, s.fire[0], (heat - 0.12) / 0.08));
  return Lit(Gradient(s.fire, s.fireStops, (heat - 0.2) / 1.0));
}

// Glowing debris thrown out ahead of the common fireball in its first frames.
uint32_t Debris(double x, double y, int f, uint32_t seed) {
  if (f < 1 || f > 5) return kClear;
  for (int i = 0; i < 12; ++i) {
    const double angle = 2 * M_PI * Hash01(i, 0, seed), speed = 4.1 + 0.6 * Hash01(i, 1, seed);
    const double r = 6 + speed * f, c = std::cos(angle), s = std::sin(angle);
    const double head = std::hypot(x - r * c, y - r * s);
    if (head < 1.1) return Lit(f < 5 ? 0xFFF4B0 : 0xFFB040);
    if (SegmentDistance(x, y, (r - 2.6) * c, (r - 2.6) * s, r * c, r * s) < 0.6) return Lit(0xFF8420);
  }
  return kClear;
}

uint32_t CommonBurst(double x, double y, int f) {
  const uint32_t fire = Fireball(kCommonStyle, x, y, f);
  return fire ? fire : Debris(x, y, f, 311);
}

// The big burst: a white-hot fireball with a shock ring racing out over and
// then ahead of it, breaking up as it goes.
uint32_t BigBurst(double x, double y, int f) {
  if (f <= 6) {
    const double ring = 9 + 3 * f, width = 2.6 - 0.13 * f;
    const bool broken =
        f > 3 && Hash01(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), 411 + f) < (f - 3) / 5.0;
    if (std::fabs(std::hypot(x, y) - ring) <= width / 2 && !broken) return Lit(Mix(0xFFFFFF, 0x9CC8FF, f / 6.0));
  }
  return Fireball(kBigStyle, x, y, f);
}

// ---- the electric burst -------------------------------------------------------------

// Frame by frame: the flash's radius, how far the arcs reach, how many strike.
constexpr double kFlash[kBlastFrames] = {4, 9, 10.5, 10, 9, 7.5, 6, 5, 4, 3, 2.2, 1.5, 0, 0, 0, 0};
constexpr double kArcReach[kBlastFrames] = {6, 15, 20, 24, 27, 27.5, 27, 25, 22, 19, 16, 13, 10, 8, 6, 4};
constexpr int kArcCount[kBlastFrames] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 5, 4, 3, 2, 2};

// The distance from (x, y) to arc `i` of frame f, and how far out (0 ... 1)
// its nearest point lies. Each frame strikes its arcs anew: each its own
// heading and length, zigzagging, some with a fork.
double ArcDistance(double x, double y, int i, int f, double* outward) {
  constexpr int kJoints = 8;
  const double reach = kArcReach[f] * (0.65 + 0.35 * Hash01(i, f, 504));
  const double angle = (i + 0.8 * Hash01(i, f, 501)) * 2 * M_PI / 8 + 0.2 * f;
  const double c = std::cos(angle), s = std::sin(angle), jag = 0.9 * reach / kJoints;
  const int forkAt = 3 + static_cast<int>(3 * Hash01(i, f, 505));
  double best = 1e9, lastX = 0, lastY = 0, forkX = 0, forkY = 0;
  for (int j = 0; j <= kJoints; ++j) {
    const double r = reach * j / kJoints;
    const double side = (j == 0) ? 0 : (Hash01(i * 16 + j, f, 502) - 0.5) * 2 * jag;
    const double px = r * c - side * s, py = r * s + side * c;
    if (j > 0) {
      const double d = SegmentDistance(x, y, lastX, lastY, px, py);
      if (d < best) {
        best = d;
        *outward = static_cast<double>(j) / kJoints;
      }
    }
    if (j == forkAt) forkX = px, forkY = py;
    lastX = px;
    lastY = py;
  }
  if (Hash01(i, f, 506) < 0.6) {
    const double forkAngle = angle + (Hash01(i, f, 503) < 0.5 ? 0.75 : -0.75);
    const double forkLength = (0.25 + 0.2 * Hash01(i, f, 507)) * reach;
    const double d = SegmentDistance(x, y, forkX, forkY, forkX + forkLength * std::cos(forkAngle),
                                     forkY + forkLength * std::sin(forkAngle));
    if (d < best) {
      best = d;
      *outward = 0.8;
    }
  }
  return best;
}

uint32_t ElectricBurst(double x, double y, int f) {
  const double d = std::hypot(x, y);
  const double flash = kFlash[f] * (1 + 0.12 * AngularNoise(std::atan2(y, x), 9, 510 + f));
  if (d < flash) return Lit(d < 0.45 * flash ? 0xFFFFFF : d < 0.75 * flash ? 0x8CF6FF : 0x3A7CFF);
  for (int i = 0; i < kArcCount[f]; ++i) {
    double outward = 0;
    const double distance = ArcDistance(x, y, i, f, &outward);
    if (distance < 0.6) return Lit(0xF4FEFF);
    if (distance < 1.3) return Lit(0x66EEFF);
    if (distance < 2.3) return Lit(outward > 0.7 ? 0x7A48FF : 0x2E5CFF);
  }
  if (d < 1.9 * flash && Stipple(x, y)) return Lit(0x1E40C8);
  // Sparks flung out, fewer as the burst dies.
  if (f >= 2 && f <= 12) {
    for (int i = 0; i < 10; ++i) {
      if (Hash01(i, 0, 520) < (f - 2) / 12.0) continue;
      const double angle = 2 * M_PI * Hash01(i, 1, 520), r = std::min(28.5, 4 + 2.1 * f);
      if (std::hypot(x - r * std::cos(angle), y - r * std::sin(angle)) < 0.9) return Lit(0xD8FFFF);
    }
  }
  return kClear;
}

// ---- the teleport's sparkle ------------------------------------------------------------

uint32_t Sparkle(double x, double y, int f) {
  const double size = 25 * std::pow(std::sin(M_PI * (f + 1) / (kBlastFrames + 1)), 1.2);
  const double turn = 0.05 * f;
  constexpr double kThin = 0.45;  // long thin rays
  const double main = StarReach(x, y, size, turn, kThin);
  const double cross = StarReach(x, y, 0.55 * size, turn + M_PI / 4, kThin);
  const double q = std::min(main, cross);
  const bool dying = f > 10;
  if (q <= 1) {
    if (q < 0.2) return Lit(0xFFFFFF);
    if (q < 0.4) return Lit(dying ? 0x9AE8FF : 0xB8FFFF);
    if (q < 0.65) return Lit(dying ? 0x5AA8F0 : 0x34D8F4);
    return Lit(0x9A48F4);
  }
  const double d = std::hypot(x, y);
  if (f >= 3 && f <= 10 && d > 0.6 * size && d < 0.7 * size && Stipple(x, y)) return Lit(0x7A3CE0);
  for (int i = 0; i < 12; ++i) {
    const double angle = 2 * M_PI * Hash01(i, 0, 601);
    const double r = (0.35 + 0.5 * Hash01(i, 1, 601)) * size * 1.1 + 2;
    const double twinkle = 0.55 + 0.45 * std::sin(1.7 * f + 2 * M_PI * Hash01(i, 2, 601));
    const double sparkSize = (1.6 + 2.2 * Hash01(i, 3, 601)) * twinkle;
    const double s = StarReach(x - r * std::cos(angle), y - r * std::sin(angle), sparkSize, 0);
    if (s <= 1) return Lit(s < 0.35 ? 0xFFFFFF : i % 2 ? 0xF060F0 : 0x48E8FF);
  }
  return kClear;
}

// ---- the sheets ---------------------------------------------------------------------------

using FrameArt = uint32_t (*)(double x, double y, int frame);
// In kBlastSheetArt order.
constexpr FrameArt kFrameArt[kBlastSheetKinds] = {CommonBurst, BigBurst, ElectricBurst, Sparkle};

}  // namespace

Picture DrawBlastSheet(int sheet) {
  Picture picture(kBlastSheetSide, kBlastSheetSide, 0);
  for (int f = 0; f < kBlastFrames; ++f) {
    const int left = kBlastFrameSize * (f % 4), top = kBlastFrameSize * (f / 4);
    for (int py = 0; py < kBlastFrameSize; ++py) {
      for (int px = 0; px < kBlastFrameSize; ++px) {
        const double x = px + 0.5 - kBlastFrameSize / 2, y = py + 0.5 - kBlastFrameSize / 2;
        if (std::hypot(x, y) > kBlastReach) continue;
        picture.At(left + px, top + py) = kFrameArt[sheet](x, y, f);
      }
    }
  }
  return picture;
}
