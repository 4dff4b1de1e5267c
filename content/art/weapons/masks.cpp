// The crater masks: how deep a landing digs and how much it scorches, cell by
// cell round the impact. A round bowl, deepest and darkest at the impact, its
// rim pushed in and out by smooth noise so no two craters look stamped from
// one die. The landscape's colours carry no lighting the crater could change,
// so the scorch also shades the bowl's walls the way the landscape's own
// shadows fall: light comes from +x, +y, so the wall facing it (the -x, -y
// side) stays brighter than the one turned away.
//
// A cell is about two height units wide, and land mostly stands 20 ... 150
// high: the 16-cell mask digs a few units, the Nuke's 128-cell mask 46, enough
// to drown a low shore.
#include <algorithm>
#include <cmath>

#include "art/weapons/paint.h"
#include "art/weapons/weapons.h"

using namespace weapon_art;

const CraterMask kCraterMasks[kCraterMaskCount] = {
    {"ws1hole.raw", "ws1burn.raw", 16, 6, 96, 701},
    {"ws2hole.raw", "ws2burn.raw", 32, 12, 86, 702},
    {"ws3hole.raw", "ws3burn.raw", 64, 24, 76, 703},
    {"ws4hole.raw", "ws4burn.raw", 128, 46, 66, 704},
};

namespace {

// The rim's wandering toward `angle`, before it is scaled: smooth noise.
double Wobble(const CraterMask& mask, double angle) {
  return AngularNoise(angle, 5, mask.seed) + 0.45 * AngularNoise(angle, 11, mask.seed + 1);
}

// The rim's distance from the impact, in cells, by direction. Its noise is
// stretched to one fixed spread, so every crater wanders by about as much
// whatever its seed, and the rim stays a cell inside the mask's circle.
class Rim {
 public:
  explicit Rim(const CraterMask& mask) : mask_(mask) {
    for (int i = 0; i < 720; ++i) {
      const double w = Wobble(mask, i * M_PI / 360);
      low_ = std::min(low_, w);
      high_ = std::max(high_, w);
    }
  }
  double Radius(double angle) const {
    const double half = mask_.size / 2.0;
    const double spread = high_ > low_ ? 2 * (Wobble(mask_, angle) - low_) / (high_ - low_) - 1 : 0;
    return std::min(half * (0.8 + 0.14 * spread), half - 1);
  }

 private:
  const CraterMask& mask_;
  double low_ = 1e9, high_ = -1e9;
};

// Height units removed at a fraction rho (0 impact ... 1 rim) of the way out:
// a bowl with a slight cone at its bottom, so the impact cell alone is the
// deepest however wide the crater.
double Dig(const CraterMask& mask, double rho) { return mask.depth * (1 - 0.3 * rho - 0.7 * rho * rho); }

// Brightness left at the cell (dx, dy) from the impact, rho of the way out.
double Scorch(const CraterMask& mask, int dx, int dy, double rho) {
  constexpr double kBlotches = 22, kWallLight = 16;
  const double d = std::hypot(dx, dy);
  const double sunward = d > 0 ? -(3 * dx + 2 * dy) / (std::sqrt(13.0) * d) : 0;
  const double blotch = PlaneNoise(dx, dy, mask.size / 6.0, mask.seed + 2);
  // Blotches and wall light grow out of the impact no faster than the
  // scorch fades, so nothing is darker than the impact cell itself.
  const double spread = std::pow(rho, 1.5);
  const double base = 255 - (255 - mask.darkest) * (1 - spread);
  return base + spread * (1 - rho) * (kBlotches * blotch + kWallLight * sunward);
}

}  // namespace

std::vector<uint8_t> MakeCraterMask(const CraterMask& mask, bool burn) {
  const int half = mask.size / 2;
  const Rim rim(mask);
  std::vector<uint8_t> cells(static_cast<size_t>(mask.size) * mask.size);
  for (int y = 0; y < mask.size; ++y) {
    for (int x = 0; x < mask.size; ++x) {
      const int dx = x - half, dy = y - half;
      const double rho = std::hypot(dx, dy) / rim.Radius(std::atan2(dy, dx));
      const int dug = rho < 1 ? static_cast<int>(std::lround(Dig(mask, rho))) : 0;
      const size_t at = static_cast<size_t>(y) * mask.size + x;
      if (!burn) {
        cells[at] = static_cast<uint8_t>(dug);
      } else {
        // The scorch ends exactly where the digging does.
        const long light = std::lround(Scorch(mask, dx, dy, rho));
        cells[at] = static_cast<uint8_t>(dug > 0 ? std::clamp<long>(light, mask.darkest, 254) : 255);
      }
    }
  }
  return cells;
}
