// Painting shared by the weapons' art (flight pictures, blast sheets, crater
// masks and their check sheet): colour arithmetic, fixed-seed noise, pictures
// sampled 4 x 4 per pixel, and the dark outline that keeps small moving
// pictures readable against any sky or ground.
#pragma once

#include <cstdint>
#include <functional>

#include "picture.h"

namespace weapon_art {

using Rgb = uint32_t;  // 0xRRGGBB

// a + (b - a) t per channel, t clamped to 0 ... 1.
Rgb Mix(Rgb a, Rgb b, double t);
// Every channel times f, clamped to 0 ... 255.
Rgb Scale(Rgb c, double f);
// The colour `t` (0 ... 1) of the way along `count` evenly spaced stops.
Rgb Gradient(const Rgb* stops, int count, double t);

// A fixed value in 0 ... 1 for a whole number pair and a seed.
double Hash01(int x, int y, uint32_t seed);
// Smooth noise about -1 ... 1 around a circle: `lobes` bumps a turn.
double AngularNoise(double angle, int lobes, uint32_t seed);
// Smooth noise about -1 ... 1 over the plane, features `wavelength` apart.
double PlaneNoise(double x, double y, double wavelength, uint32_t seed);

// t held to 0 ... 1.
double Clamp01(double t);
// Distance from (px, py) to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by);
// Where (dx, dy) lies in a four-pointed star with concave sides reaching `r`
// along its axes, turned by `turn` radians: 0 at the centre, 1 on its edge,
// above 1 outside (|u|^e + |v|^e = r^e is the edge; a smaller exponent e
// makes thinner rays).
double StarReach(double dx, double dy, double r, double turn, double exponent = 2.0 / 3);

// What a picture shows at a point: covered or not, and its colour there.
struct Hit {
  bool covered = false;
  Rgb colour = 0;
};
// A picture as a function of a point in pixel units (0 ... w, 0 ... h).
using Scene = std::function<Hit(double x, double y)>;

// A w x h picture of the scene, 4 x 4 samples a pixel: a pixel is opaque when
// at least half its samples are covered, and takes their mean colour.
Picture RenderScene(int w, int h, const Scene& scene);
// Paints every transparent pixel that touches an opaque one (8 ways) a dark
// ink tinted by `tint` (0 ... 1) of the colours it borders.
void AddOutline(Picture* picture, double tint);

// Four tones of one material for cel shading.
struct Tones {
  Rgb dark, mid, light, shine;
};
// The tone of a surface whose unit normal is (nx, ny, nz) (z toward the
// viewer), lit from the upper left and in front, as every weapon picture is.
Rgb Cel(const Tones& tones, double nx, double ny, double nz);
// The tone of a ball of radius r centred (cx, cy) at (x, y) inside it.
Rgb CelBall(const Tones& tones, double x, double y, double cx, double cy, double r);

}  // namespace weapon_art
