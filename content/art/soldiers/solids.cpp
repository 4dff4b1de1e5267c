// Ray casting of convex solids. Every solid is met along a ray as one
// interval [in, out]; the nearest entry over all solids is what the ray sees.
#include "art/soldiers/solids.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kTiny = 1e-12;
constexpr double kFar = std::numeric_limits<double>::infinity();
// Rays start this far in front of the figure, which is a few dozen units big.
constexpr double kRayStart = 1000;

// A ray's passage through a solid, in the solid's unit space.
struct Span {
  bool ok = false;
  double in = -kFar, out = kFar;
  Vec3 inNormal, outNormal;
};

Span Miss() { return Span{}; }

// Narrows the span to the slab -limit <= o + t d <= limit of one coordinate;
// `axis` is that coordinate's unit normal.
void Slab(Span* span, double o, double d, double limit, Vec3 axis) {
  if (std::fabs(d) < kTiny) {
    if (std::fabs(o) > limit) span->ok = false;
    return;
  }
  double t1 = (-limit - o) / d, t2 = (limit - o) / d;
  Vec3 n1 = axis * -1, n2 = axis;
  if (t1 > t2) {
    std::swap(t1, t2);
    std::swap(n1, n2);
  }
  if (t1 > span->in) {
    span->in = t1;
    span->inNormal = n1;
  }
  if (t2 < span->out) {
    span->out = t2;
    span->outNormal = n2;
  }
  if (span->in > span->out) span->ok = false;
}

Span Ball(Vec3 o, Vec3 d, Vec3 centre) {
  Vec3 oc = o - centre;
  double a = Dot(d, d), b = Dot(oc, d), c = Dot(oc, oc) - 1;
  double disc = b * b - a * c;
  if (disc < 0 || a < kTiny) return Miss();
  double root = std::sqrt(disc);
  Span span;
  span.ok = true;
  span.in = (-b - root) / a;
  span.out = (-b + root) / a;
  span.inNormal = oc + d * span.in;
  span.outNormal = oc + d * span.out;
  return span;
}

Span Box(Vec3 o, Vec3 d) {
  Span span;
  span.ok = true;
  Slab(&span, o.x, d.x, 1, {1, 0, 0});
  Slab(&span, o.y, d.y, 1, {0, 1, 0});
  Slab(&span, o.z, d.z, 1, {0, 0, 1});
  return span;
}

// The round side x^2 + z^2 <= 1 of an endless cylinder along y.
Span Tube(Vec3 o, Vec3 d) {
  double a = d.x * d.x + d.z * d.z, b = o.x * d.x + o.z * d.z, c = o.x * o.x + o.z * o.z - 1;
  Span span;
  if (a < kTiny) {
    span.ok = c <= 0;
    return span;
  }
  double disc = b * b - a * c;
  if (disc < 0) return Miss();
  double root = std::sqrt(disc);
  span.ok = true;
  span.in = (-b - root) / a;
  span.out = (-b + root) / a;
  Vec3 pin = o + d * span.in, pout = o + d * span.out;
  span.inNormal = {pin.x, 0, pin.z};
  span.outNormal = {pout.x, 0, pout.z};
  return span;
}

Span Cylinder(Vec3 o, Vec3 d, double halfLength) {
  Span span = Tube(o, d);
  if (span.ok) Slab(&span, o.y, d.y, halfLength, {0, 1, 0});
  return span;
}

// A convex union: the earliest entry and the latest exit of its parts.
void Join(Span* into, const Span& part) {
  if (!part.ok) return;
  if (!into->ok) {
    *into = part;
    return;
  }
  if (part.in < into->in) {
    into->in = part.in;
    into->inNormal = part.inNormal;
  }
  if (part.out > into->out) {
    into->out = part.out;
    into->outNormal = part.outNormal;
  }
}

// Unit space of a capsule: radius 1, straight part -core ... core along y.
Span Capsule(Vec3 o, Vec3 d, double core) {
  Span span = Cylinder(o, d, core);
  Join(&span, Ball(o, d, {0, core, 0}));
  Join(&span, Ball(o, d, {0, -core, 0}));
  return span;
}

Vec3 Scales(const Solid& s) {
  return s.shape == SolidShape::kCapsule ? Vec3{s.half.x, s.half.x, s.half.x} : s.half;
}

Span UnitSpan(const Solid& s, Vec3 o, Vec3 d) {
  switch (s.shape) {
    case SolidShape::kEllipsoid:
      return Ball(o, d, {0, 0, 0});
    case SolidShape::kBox:
      return Box(o, d);
    case SolidShape::kCylinder:
      return Cylinder(o, d, 1);
    case SolidShape::kCapsule:
      return Capsule(o, d, s.half.y / s.half.x);
  }
  return Miss();
}

// Keeps the part of the span on the inner side of the solid's cut.
void Clip(const Solid& s, Vec3 origin, Vec3 direction, Span* span, Vec3* inNormal) {
  double f0 = Dot(origin - s.clipPoint, s.clipNormal), fd = Dot(direction, s.clipNormal);
  if (std::fabs(fd) < kTiny) {
    if (f0 > 0) span->ok = false;
    return;
  }
  double cut = -f0 / fd;
  if (fd > 0) {
    span->out = std::min(span->out, cut);
  } else if (cut > span->in) {
    span->in = cut;
    *inNormal = s.clipNormal;
  }
  if (span->in > span->out) span->ok = false;
}

// The entry of the ray into one solid, with its normal in view space.
RayHit Meet(const Solid& s, Vec3 origin, Vec3 direction) {
  Vec3 scale = Scales(s);
  Vec3 rel = origin - s.centre;
  Vec3 o = {Dot(rel, s.axes[0]) / scale.x, Dot(rel, s.axes[1]) / scale.y, Dot(rel, s.axes[2]) / scale.z};
  Vec3 d = {Dot(direction, s.axes[0]) / scale.x, Dot(direction, s.axes[1]) / scale.y,
            Dot(direction, s.axes[2]) / scale.z};
  Span span = UnitSpan(s, o, d);
  if (!span.ok) return RayHit{};
  Vec3 n = span.inNormal;
  Vec3 normal = s.axes[0] * (n.x / scale.x) + s.axes[1] * (n.y / scale.y) + s.axes[2] * (n.z / scale.z);
  if (s.clipped) Clip(s, origin, direction, &span, &normal);
  if (!span.ok || span.in < 0) return RayHit{};
  return RayHit{true, span.in, Normalize(normal), s.material};
}

Vec3 TurnY(Vec3 v, double c, double s) { return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c}; }
Vec3 TiltX(Vec3 v, double c, double s) { return {v.x, v.y * c + v.z * s, -v.y * s + v.z * c}; }

// How far the solid reaches from its centre in any direction.
double Reach(const Solid& s) {
  if (s.shape == SolidShape::kCapsule) return s.half.x + s.half.y;
  return std::sqrt(Dot(s.half, s.half));
}

}  // namespace

Vec3 Normalize(Vec3 v) {
  double length = std::sqrt(Dot(v, v));
  return length > 0 ? v * (1 / length) : v;
}

Solid MakeSolid(SolidShape shape, Vec3 centre, Vec3 half, int material) {
  Solid s;
  s.shape = shape;
  s.centre = centre;
  s.half = half;
  s.material = material;
  return s;
}

Solid SolidAlong(SolidShape shape, Vec3 a, Vec3 b, double radius, int material, double depth) {
  Vec3 span = b - a;
  double length = std::sqrt(Dot(span, span));
  Vec3 y = length > 0 ? span * (1 / length) : Vec3{0, 1, 0};
  Vec3 reference = std::fabs(y.z) < 0.9 ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Vec3 x = Normalize(Cross(y, reference));
  Solid s = MakeSolid(shape, (a + b) * 0.5, {radius, length / 2, depth < 0 ? radius : depth}, material);
  s.axes[0] = x;
  s.axes[1] = y;
  s.axes[2] = Cross(x, y);
  return s;
}

Solid TurnedAboutY(const Solid& solid, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  Solid t = solid;
  t.centre = TurnY(solid.centre, c, s);
  for (int i = 0; i < 3; ++i) t.axes[i] = TurnY(solid.axes[i], c, s);
  t.clipPoint = TurnY(solid.clipPoint, c, s);
  t.clipNormal = TurnY(solid.clipNormal, c, s);
  return t;
}

Solid TiltedAboutX(const Solid& solid, Vec3 pivot, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  Solid t = solid;
  t.centre = TiltX(solid.centre - pivot, c, s) + pivot;
  for (int i = 0; i < 3; ++i) t.axes[i] = TiltX(solid.axes[i], c, s);
  t.clipPoint = TiltX(solid.clipPoint - pivot, c, s) + pivot;
  t.clipNormal = TiltX(solid.clipNormal, c, s);
  return t;
}

RayHit CastRay(const std::vector<Solid>& solids, Vec3 origin, Vec3 direction) {
  RayHit best;
  for (const Solid& s : solids) {
    RayHit hit = Meet(s, origin, direction);
    if (hit.hit && (!best.hit || hit.t < best.t)) best = hit;
  }
  return best;
}

std::vector<ShadedPixel> RenderSolids(const std::vector<Solid>& solids, const PixelGrid& grid,
                                      const HitShader& shade) {
  std::vector<ShadedPixel> out(static_cast<size_t>(grid.columns) * grid.rows);
  const int samples = grid.samplesX * grid.samplesY;
  std::vector<Solid> nearRow, nearPixel;
  for (int r = 0; r < grid.rows; ++r) {
    // Only the solids that reach this row's band of the picture plane, and
    // of those only the ones that reach the pixel's column.
    double rowTop = grid.top - r * grid.rowHeight, rowBottom = rowTop - grid.rowHeight;
    nearRow.clear();
    for (const Solid& s : solids) {
      double reach = Reach(s);
      if (s.centre.y - reach <= rowTop && s.centre.y + reach >= rowBottom) nearRow.push_back(s);
    }
    for (int k = 0; k < grid.columns; ++k) {
      double columnLeft = grid.left + k * grid.columnWidth, columnRight = columnLeft + grid.columnWidth;
      nearPixel.clear();
      for (const Solid& s : nearRow) {
        double reach = Reach(s);
        if (s.centre.x - reach <= columnRight && s.centre.x + reach >= columnLeft) nearPixel.push_back(s);
      }
      if (nearPixel.empty()) continue;
      ShadedPixel& pixel = out[static_cast<size_t>(r) * grid.columns + k];
      int hits = 0;
      for (int sy = 0; sy < grid.samplesY; ++sy) {
        for (int sx = 0; sx < grid.samplesX; ++sx) {
          Vec3 origin = {columnLeft + (sx + 0.5) / grid.samplesX * grid.columnWidth,
                         rowTop - (sy + 0.5) / grid.samplesY * grid.rowHeight, -kRayStart};
          RayHit hit = CastRay(nearPixel, origin, {0, 0, 1});
          if (!hit.hit) continue;
          Vec3 c = shade(hit);
          pixel.r += c.x;
          pixel.g += c.y;
          pixel.b += c.z;
          pixel.depth += hit.t - kRayStart;
          ++hits;
        }
      }
      if (hits > 0) {
        pixel.r /= hits;
        pixel.g /= hits;
        pixel.b /= hits;
        pixel.depth /= hits;
      }
      pixel.coverage = static_cast<double>(hits) / samples;
    }
  }
  return out;
}
