// The flight pictures: what a shell or a beam segment looks like while it
// flies. The view stretches them onto squares 10 to 25 pixels tall, so each
// is one bold cel-shaded shape with a dark outline, in its own colours, and
// its two frames differ enough (a flame flicker, a spin, a pulse) for the
// alternation to read as motion. Everything stays two pixels clear of the
// picture's edge so the outline always closes.
#include <algorithm>
#include <cmath>

#include "art/weapons/paint.h"
#include "art/weapons/weapons.h"

using namespace weapon_art;

const FlightSet kFlightSets[kFlightSetCount] = {
    {"Rocket, Suicide, IR Locker, Nuke", "rocket.tga", "rocket2.tga"},
    {"Shot gun beam segment", "shotgun1.tga", "shotgun2.tga"},
    {"Grenade", "grenade.tga", nullptr},
    {"Bouncer", "rock1.tga", "rock2.tga"},
    {"cluster and ground bombs", "cluster1.tga", "cluster2.tga"},
    {"Zapper", "zap1.tga", "zap2.tga"},
    {"Lazer beam segment", "lazer1.tga", "lazer2.tga"},
    {"Teleport", "tele1.tga", "tele2.tga"},
    {"Heat Seeker", "heat1.tga", "heat2.tga"},
};

namespace {

// ---- materials ---------------------------------------------------------------

constexpr Tones kWhiteMetal = {0x7C8698, 0xC8D0DC, 0xF2F6FA, 0xFFFFFF};
constexpr Tones kRedPaint = {0x780C12, 0xDC2430, 0xFF6A58, 0xFFE0D0};
constexpr Tones kGunMetal = {0x30343E, 0x5E6674, 0x9AA2B0, 0xE4E8F0};
constexpr Tones kOrangePaint = {0x9A3C08, 0xF07818, 0xFFB040, 0xFFE8B0};
constexpr Tones kCharcoal = {0x161A22, 0x323A4A, 0x5C6880, 0xDCE6F8};
constexpr Tones kBandOrange = {0x8C2E06, 0xE8680E, 0xFFA22E, 0xFFE6A8};
constexpr Tones kOliveGreen = {0x25410F, 0x4F8020, 0x86BC3A, 0xD8F8A0};
constexpr Tones kBrass = {0x7A5610, 0xD8A424, 0xFFDA5A, 0xFFFBD0};
constexpr Tones kHazardYellow = {0x9A6A08, 0xF0C020, 0xFFE870, 0xFFFFE0};
constexpr Tones kElectricBlue = {0x0C2470, 0x1E5CE0, 0x5AB4FF, 0xFFFFFF};
constexpr Tones kViolet = {0x3E0E7A, 0x8A2CE0, 0xC47CFF, 0xFFE4FF};
constexpr Tones kEyeDim = {0x800810, 0xE01818, 0xFF6040, 0xFFD0C0};
constexpr Tones kEyeHot = {0xE06010, 0xFFB020, 0xFFF060, 0xFFFFFF};

Hit Paint(Rgb colour) { return {true, colour}; }
constexpr Hit kMiss = {};

// A flame's colour by how far across it (0 axis ... 1 edge) and along it
// (0 root ... 1 tip) a point lies.
Rgb FlameColour(double across, double along) {
  if (along > 0.78) return 0xE83C10;
  if (across < 0.4 && along < 0.65) return 0xFFFBD8;
  if (across < 0.72) return 0xFFD028;
  return 0xFF7A14;
}

// ---- the shells ----------------------------------------------------------------

// A white rocket climbing to the upper right on a flickering flame, red nose,
// band and swept fins.
Hit Rocket(double x, double y, int frame) {
  constexpr double kTailX = 11, kTailY = 21, kNoseX = 26, kNoseY = 6, kRadius = 4.1;
  const double length = std::hypot(kNoseX - kTailX, kNoseY - kTailY);
  const double ux = (kNoseX - kTailX) / length, uy = (kNoseY - kTailY) / length;
  const double px = -uy, py = ux;  // across the body, toward the lower right
  const double along = (x - kTailX) * ux + (y - kTailY) * uy, across = (x - kTailX) * px + (y - kTailY) * py;
  const double noseStart = 0.58 * length;
  double radius = kRadius;
  if (along > noseStart)
    radius *= std::sqrt(std::max(0.0, 1 - std::pow((along - noseStart) / (length - noseStart), 2)));
  if (along >= 0 && along <= length && std::fabs(across) <= radius) {
    const double n = across / radius;
    const bool red = along > 0.66 * length || (along > 0.16 * length && along < 0.25 * length);
    return Paint(Cel(red ? kRedPaint : kWhiteMetal, px * n, py * n, std::sqrt(1 - n * n)));
  }
  const double finEnd = 0.36 * length;
  if (along >= -1 && along <= finEnd && std::fabs(across) <= kRadius + 4.6 * (finEnd - along) / (finEnd + 1)) {
    return Paint(across < 0 ? 0xF0402C : 0xA8161C);
  }
  if (along >= -2 && along < 0 && std::fabs(across) <= 2.5 + 0.3 * (along + 2)) {
    return Paint(Cel(kGunMetal, px * across / 3, py * across / 3, 0.8));
  }
  const double flame = frame == 0 ? 6.5 : 9.2;
  const double t = (-2 - along) / flame;
  if (t < 0 || t > 1) return kMiss;
  const double width = 2.9 * (1 - std::pow(t, 1.5)) * (1 + 0.12 * std::sin(t * 9 + frame * 2));
  if (std::fabs(across) > width) return kMiss;
  if (frame == 1 && t > 0.62 && std::fabs(across) < 1.4 * (t - 0.62) / 0.38) return kMiss;  // a forked tip
  return Paint(FlameColour(std::fabs(across) / width, t));
}

// A fat orange seeker flying right, black bands, dark fins and a heat eye in
// its nose that pulses from red to white-hot with a glow around it.
Hit HeatSeeker(double x, double y, int frame) {
  constexpr double kAxis = 16, kRadius = 5, kDomeStart = 20, kDomeLength = 5.5;
  const double dy = y - kAxis;
  if (frame == 1) {
    const double dx = x - (kDomeStart + 0.5), d = std::hypot(dx, dy), angle = std::atan2(dy, dx);
    const bool ray = d > 6.6 && d < 9 && std::fabs(std::remainder(angle, 0.7)) < 0.13 && std::fabs(angle) < 1.3;
    if (ray) return Paint(d < 7.8 ? 0xFFF7B0 : 0xFFB030);
  }
  if (x >= kDomeStart && x <= kDomeStart + kDomeLength) {
    const double ex = (x - kDomeStart) / kDomeLength, ey = dy / kRadius;
    if (ex * ex + ey * ey <= 1) {
      const double ez = std::sqrt(1 - ex * ex - ey * ey);
      const double nx = ex / kDomeLength, ny = ey / kRadius, nz = ez / kRadius,
                   n = std::sqrt(nx * nx + ny * ny + nz * nz);
      return Paint(Cel(frame == 0 ? kEyeDim : kEyeHot, nx / n, ny / n, nz / n));
    }
    return kMiss;
  }
  if (x >= 7.5 && x < kDomeStart && std::fabs(dy) <= kRadius) {
    const double n = dy / kRadius;
    const bool band = (x > 11 && x < 12.8) || (x > 15 && x < 16.8);
    return Paint(Cel(band ? kCharcoal : kOrangePaint, 0, n, std::sqrt(1 - n * n)));
  }
  if (x >= 5 && x <= 10.5 && std::fabs(dy) <= kRadius + 4.2 * (10.5 - x) / 5.5) {
    return Paint(dy < 0 ? 0x52627E : 0x263044);
  }
  if (x >= 4.8 && x < 7.5 && std::fabs(dy) <= 3.2) return Paint(Cel(kGunMetal, 0, dy / 3.4, 0.8));
  const double flame = frame == 0 ? 2.4 : 2.8;
  const double t = (4.8 - x) / flame, width = 2.4 * (1 - t * t);
  if (t < 0 || t > 1 || std::fabs(dy) > width) return kMiss;
  return Paint(FlameColour(std::fabs(dy) / width, t));
}

// A green pineapple grenade: grooved egg, steel cap, lever down its side and
// a brass ring pin.
Hit Grenade(double x, double y, int) {
  constexpr double kCx = 16, kCy = 18.5, kRx = 8.4, kRy = 9.6;
  const double ringDistance = std::fabs(std::hypot(x - 10.2, y - 7) - 3.0);
  if (ringDistance < 0.65) {
    const double n = (std::hypot(x - 10.2, y - 7) - 3.0) / 0.65;
    return Paint(Cel(kBrass, (x - 10.2) / 3 * n, (y - 7) / 3 * n, std::sqrt(std::max(0.0, 1 - n * n))));
  }
  const double lever = std::min({SegmentDistance(x, y, 19, 6.2, 23, 7.8), SegmentDistance(x, y, 23, 7.8, 25.2, 11.5),
                                 SegmentDistance(x, y, 25.2, 11.5, 25.4, 19)});
  if (lever < 1.1) return Paint(lever < 0.45 && x > 23.5 ? kGunMetal.light : kGunMetal.mid);
  if (x >= 14.6 && x <= 17.4 && y >= 4.8 && y < 6.4) return Paint(Cel(kGunMetal, (x - 16) / 1.6, -0.5, 0.7));
  if (x >= 12.8 && x <= 19.2 && y >= 6.4 && y <= 10.6) {
    const double n = (x - 16) / 3.3;
    return Paint(Cel(kGunMetal, n, -0.1, std::sqrt(std::max(0.0, 1 - n * n))));
  }
  const double nx = (x - kCx) / kRx, ny = (y - kCy) / kRy, r2 = nx * nx + ny * ny;
  if (r2 > 1) return kMiss;
  const double nz = std::sqrt(1 - r2);
  Rgb colour = Cel(kOliveGreen, nx, ny, nz);
  const double longitude = std::atan2(nx, nz) / 0.6, latitude = std::asin(ny) / 0.44;
  const bool groove =
      std::fabs(longitude - std::round(longitude)) < 0.11 || std::fabs(latitude - std::round(latitude)) < 0.1;
  return Paint(groove ? Scale(colour, 0.58) : colour);
}

// The Bouncer's bomb: a charcoal ball with an orange bounce band that turns
// from frame to frame, and a short fuse with a sputtering spark.
Hit Bouncer(double x, double y, int frame) {
  constexpr double kCx = 15.5, kCy = 18.5, kRadius = 10;
  const double sparkX = 26.2, sparkY = 5.8;
  const double spark = StarReach(x - sparkX, y - sparkY, frame == 0 ? 3.2 : 2.9, frame == 0 ? 0 : M_PI / 4);
  if (spark <= 1) return Paint(spark < 0.3 ? 0xFFFFFF : spark < 0.62 ? 0xFFE040 : 0xFF8020);
  const double fuse =
      std::min(SegmentDistance(x, y, 23.4, 9.8, 25.4, 7.8), SegmentDistance(x, y, 25.4, 7.8, 26.0, 6.4));
  if (fuse < 0.8) return Paint(fuse < 0.3 ? 0xE8C480 : 0xA07A44);
  // The fuse cap stands out of the ball toward the upper right.
  const double capAlong = (x - 21.2) * 0.6 + (y - 11.2) * -0.8, capAcross = (x - 21.2) * 0.8 + (y - 11.2) * 0.6;
  if (capAlong >= -1 && capAlong <= 2.2 && std::fabs(capAcross) <= 2.4) {
    return Paint(Cel(kGunMetal, 0.8 * capAcross / 2.6, 0.6 * capAcross / 2.6, 0.8));
  }
  const double nx = (x - kCx) / kRadius, ny = (y - kCy) / kRadius, r2 = nx * nx + ny * ny;
  if (r2 > 1) return kMiss;
  const double nz = std::sqrt(1 - r2);
  // The band is the great circle round this pole; the pole turns a quarter.
  const double qx = frame == 0 ? 0.5 : 0.8, qy = frame == 0 ? 0.8 : -0.5, qz = 0.33,
               q = std::sqrt(qx * qx + qy * qy + qz * qz);
  const bool band = std::fabs((nx * qx + ny * qy + nz * qz) / q) < 0.2;
  return Paint(Cel(band ? kBandOrange : kCharcoal, nx, ny, nz));
}

// Three red bomblets strapped round a steel hub; the bundle tumbles half a
// turn from frame to frame.
Hit Cluster(double x, double y, int frame) {
  constexpr double kCx = 16, kCy = 16.5, kSpread = 6.6, kRadius = 6.2;
  Hit front = kMiss;
  double frontY = -1e9;
  for (int k = 0; k < 3; ++k) {
    const double angle = (frame == 0 ? -M_PI / 2 : M_PI / 2) + k * 2 * M_PI / 3;
    const double bx = kCx + kSpread * std::cos(angle), by = kCy + kSpread * std::sin(angle);
    const double d = std::hypot(x - bx, y - by);
    if (d > kRadius || by < frontY) continue;  // the lowest ball is in front
    frontY = by;
    const double ny = (y - by) / kRadius;
    if (d > kRadius - 0.9) {
      front = Paint(0x3A0608);
    } else {
      front = Paint(CelBall(std::fabs(ny) < 0.2 ? kHazardYellow : kRedPaint, x, y, bx, by, kRadius));
    }
  }
  if (front.covered) return front;
  if (std::hypot(x - kCx, y - kCy) <= 3.2) return Paint(CelBall(kGunMetal, x, y, kCx, kCy, 3.2));
  return kMiss;
}

// ---- the energy shots ------------------------------------------------------------

// The Zapper's shell: a blue energy ball with white lightning crackling off it,
// struck anew in each frame.
Hit Zap(double x, double y, int frame) {
  constexpr double kC = 16, kReach = 12.4;
  const double radius = frame == 0 ? 8.4 : 9.2, d = std::hypot(x - kC, y - kC);
  for (int k = 0; k < 5 && d > radius - 1; ++k) {
    const double angle = 2 * M_PI * (k + 0.7 * Hash01(k, frame, 71)) / 5 + 0.6 * frame;
    const double c = std::cos(angle), s = std::sin(angle);
    double best = 1e9, lastX = 0, lastY = 0;
    for (int j = 0; j <= 4; ++j) {
      const double r = radius - 1 + j * (kReach - radius + 1) / 4;
      const double side = (j == 0 || j == 4) ? 0 : (j % 2 ? 1 : -1) * (0.7 + 0.8 * Hash01(k * 8 + j, frame, 72));
      const double px = kC + r * c - side * s, py = kC + r * s + side * c;
      if (j > 0) best = std::min(best, SegmentDistance(x, y, lastX, lastY, px, py));
      lastX = px;
      lastY = py;
    }
    if (best < 0.6) return Paint(0xF4FFFF);
    if (best < 1.25) return Paint(0x58E6FF);
  }
  if (d <= radius) return Paint(CelBall(kElectricBlue, x, y, kC, kC, radius));
  return kMiss;
}

// The teleport shell: a violet ring spinning like a tossed coin (face on, then
// edge on) round a twinkling cyan star.
Hit Teleport(double x, double y, int frame) {
  constexpr double kC = 16, kRy = 12.2, kInner = 0.64;
  const double rx = frame == 0 ? 12.2 : 6.6;
  const double star = StarReach(x - kC, y - kC, frame == 0 ? 5.2 : 4.4, frame == 0 ? 0 : M_PI / 4);
  if (star <= 1) return Paint(star < 0.4 ? 0xFFFFFF : 0x48F0FF);
  const double ex = (x - kC) / rx, ey = (y - kC) / kRy, e = std::hypot(ex, ey);
  if (e < kInner || e > 1) return kMiss;
  const double t = (e - (1 + kInner) / 2) / ((1 - kInner) / 2);  // across the tube, -1 ... 1
  const double nz = std::sqrt(std::max(0.0, 1 - t * t));
  return Paint(Cel(kViolet, ex / e * t, ey / e * t, nz));
}

// ---- the beams' segments -----------------------------------------------------------
// Chained end to end along the beam, overlapping: round glows join into one
// streak whichever way the beam runs across the view.

// The Lazer: a red glow with a white-hot core and a lens flare; the second
// frame pulses larger.
Hit Lazer(double x, double y, int frame) {
  constexpr double kC = 16;
  const double dx = x - kC, dy = y - kC, d = std::hypot(dx, dy);
  const double radius = (frame == 0 ? 9.5 : 11) * (1 + 0.08 * AngularNoise(std::atan2(dy, dx), 7, 80 + frame));
  const double rho = d / radius;
  if (rho <= 1) {
    const double core = frame == 0 ? 0.3 : 0.4;
    return Paint(rho < core ? 0xFFF6F6 : rho < core + 0.22 ? 0xFF90A0 : rho < 0.8 ? 0xF0222E : 0xA80E1E);
  }
  constexpr double kFlare = 13.5;
  const double flareWidth = frame == 0 ? 1.5 : 2.0;
  const bool across = std::fabs(dx) < kFlare && std::fabs(dy) < flareWidth * (1 - std::fabs(dx) / kFlare);
  const bool upright =
      frame == 0 && std::fabs(dy) < kFlare && std::fabs(dx) < flareWidth * (1 - std::fabs(dy) / kFlare);
  if (across || upright) return Paint(std::min(std::fabs(dx), std::fabs(dy)) < 0.7 ? 0xFFE0E4 : 0xFF7888);
  return kMiss;
}

// The Shot gun: a spray of white-hot pellets in one yellow-orange glow; each
// frame scatters them differently.
Hit ShotGun(double x, double y, int frame) {
  struct Pellet {
    double x, y, r;
  };
  constexpr Pellet kSprays[2][5] = {
      {{16, 16, 3.6}, {9.6, 11.8, 2.6}, {22.6, 11.2, 2.8}, {10.4, 21.6, 2.7}, {22.0, 21.8, 2.5}},
      {{15.4, 15.6, 3.2}, {16.6, 8.6, 2.6}, {23.4, 17.4, 2.9}, {8.6, 17.0, 2.8}, {16.8, 23.2, 2.4}},
  };
  double field = 0;
  for (const Pellet& p : kSprays[frame])
    field += p.r * p.r / std::max(0.01, (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y));
  if (field < 0.42) return kMiss;
  return Paint(field > 2.0 ? 0xFFFFF0 : field > 1 ? 0xFFE848 : field > 0.62 ? 0xFFA424 : 0xE0601A);
}

// ---- the table ---------------------------------------------------------------------

struct FlightArt {
  Hit (*scene)(double x, double y, int frame);
  double outlineTint;  // glows get a dark rim of their own colour, shells near black
};
// In kFlightSets order.
constexpr FlightArt kFlightArt[kFlightSetCount] = {
    {Rocket, 0.12}, {ShotGun, 0.34}, {Grenade, 0.12}, {Bouncer, 0.12},    {Cluster, 0.12},
    {Zap, 0.24},    {Lazer, 0.34},   {Teleport, 0.2}, {HeatSeeker, 0.12},
};

}  // namespace

Picture DrawFlightPicture(int set, int frame) {
  const FlightArt& art = kFlightArt[set];
  Picture picture = RenderScene(kFlightSize, kFlightSize, [&](double x, double y) { return art.scene(x, y, frame); });
  AddOutline(&picture, art.outlineTint);
  return picture;
}
