// The small software renderer behind the soldier sprites: a figure made of
// convex solids (ellipsoids, boxes, cylinders, capsules), cast with parallel
// rays so every viewing direction is drawn at the same scale.
#pragma once

#include <functional>
#include <vector>

// A point or a direction, in the figure's own space or the view's.
struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// The vector scaled to length 1 (the zero vector stays zero).
Vec3 Normalize(Vec3 v);

enum class SolidShape {
  kEllipsoid,  // the unit ball stretched by `half`
  kBox,        // the cube -1 ... 1 stretched by `half`
  kCylinder,   // round along the solid's x and z, -1 ... 1 along its y
  kCapsule,    // a cylinder of radius half.x along y, ends rounded by half-balls
};

// One convex solid. `axes` are its own x, y and z directions (orthonormal);
// `half` its half sizes along them. A capsule's straight part is 2 * half.y
// long and its radius half.x (half.z is ignored). A clipped solid keeps only
// the points p with Dot(p - clipPoint, clipNormal) <= 0; the cut shows as a
// flat face.
struct Solid {
  SolidShape shape = SolidShape::kEllipsoid;
  Vec3 centre;
  Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 half = {1, 1, 1};
  int material = 0;
  bool clipped = false;
  Vec3 clipPoint, clipNormal;
};

// An axis-aligned ellipsoid, box or cylinder (round in x and z).
Solid MakeSolid(SolidShape shape, Vec3 centre, Vec3 half, int material);
// A solid whose own y axis runs from `a` to `b` (x and z chosen square to
// it): a cylinder or capsule of radius `radius` between the two points, or a
// box/ellipsoid that long with half widths `radius` and `depth`.
Solid SolidAlong(SolidShape shape, Vec3 a, Vec3 b, double radius, int material, double depth = -1);

// The solid turned about the vertical axis through the origin: what faced +z
// faces (sin(angle), 0, cos(angle)).
Solid TurnedAboutY(const Solid& solid, double angle);
// The solid turned about the horizontal line through `pivot` parallel to x
// (positive angles lift +z towards +y).
Solid TiltedAboutX(const Solid& solid, Vec3 pivot, double angle);

// Where a ray first meets the figure.
struct RayHit {
  bool hit = false;
  double t = 0;     // distance along the ray
  Vec3 normal;      // unit surface normal at the hit
  int material = 0;
};

// The nearest hit of the ray origin + t * direction (t >= 0) on any solid.
RayHit CastRay(const std::vector<Solid>& solids, Vec3 origin, Vec3 direction);

// The picture plane of an orthographic view along +z: column k covers
// x from left + k * columnWidth, row r covers y from top - r * rowHeight
// downwards. Each pixel is sampled samplesX x samplesY times.
struct PixelGrid {
  int columns = 0;
  int rows = 0;
  double left = 0;
  double top = 0;
  double columnWidth = 1;
  double rowHeight = 1;
  int samplesX = 4;
  int samplesY = 4;
};

// A rendered pixel: the mean colour (0 ... 1 a channel) and depth (z in the
// view, larger is farther) of the samples that met the figure, and the
// share of samples that did.
struct ShadedPixel {
  double r = 0, g = 0, b = 0;
  double depth = 0;
  double coverage = 0;
};

// Turns a hit into a colour (0 ... 1 a channel).
using HitShader = std::function<Vec3(const RayHit&)>;

// Renders the solids (already placed in view space) onto the grid, rows top
// first, columns left first.
std::vector<ShadedPixel> RenderSolids(const std::vector<Solid>& solids, const PixelGrid& grid,
                                      const HitShader& shade);
