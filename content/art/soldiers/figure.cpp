// The soldier figure. Proportions are chunky on purpose (a big helmet, broad
// shoulders, heavy boots) so the silhouette still reads when the sprite is
// only twenty pixels tall. Limbs are placed by two-bone reaching: each pose
// names where the ankles and hands go, the knees and elbows follow.
#include "art/soldiers/figure.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Joints of the body at rest (left side first; the figure's right is +x).
constexpr Vec3 kHips[2] = {{-3.7, 23.8, 0}, {3.7, 23.8, 0}};
constexpr Vec3 kShoulders[2] = {{-8.0, 40.2, 0}, {8.0, 40.2, 0}};
constexpr double kThigh = 10.7, kShin = 10.7;
constexpr double kUpperArm = 8.0, kForearm = 7.6;
// A planted ankle's height: the boot below it reaches the ground.
constexpr double kAnkleHeight = 3.2;

// The launcher rests on the right shoulder, pointing forward; it rocks
// about this point while walking.
constexpr Vec3 kTubeRest = {7.6, 44.2, 0};
constexpr double kTubeRadius = 2.2;
constexpr double kTubeBack = -8.8, kTubeFront = 13.2;
constexpr Vec3 kRearGrip = {7.6, 41.0, 3.8};    // the right hand's grip
constexpr Vec3 kFrontGrip = {5.9, 42.0, 6.4};   // the left hand's hold

// Where the limbs go in one frame; the elbow and knee bend towards the poles.
struct Pose {
  Vec3 ankles[2];
  Vec3 hands[2];
  Vec3 elbowPoles[2];
  double tubeTilt;  // radians, muzzle up
};

// Standing ready: feet apart, the left hand steadying the tube in front.
constexpr Pose kStanding = {{{-4.0, kAnkleHeight, 0.2}, {4.0, kAnkleHeight, -0.2}},
                            {kFrontGrip, kRearGrip},
                            {{-0.3, -1, 0.2}, {0.5, -1, -0.3}},
                            0};

// The walking cycle: where in the stride each frame sits (frame 0 stands
// still). Frames 1 ... 4 last four ticks and frame 5 one, so each sits at
// the middle of its share of the 17 ticks and the stride moves evenly.
constexpr double kWalkPhase[kWalkFrameCount] = {0, 2 / 17.0, 6 / 17.0, 10 / 17.0, 14 / 17.0, 16.5 / 17.0};
constexpr double kStride = 4.6;      // how far an ankle swings fore and aft
constexpr double kStepLift = 3.0;    // how high the swinging foot rises
constexpr double kArmSwing = 0.42;   // radians each way
constexpr double kTubeRock = 0.05;   // radians each way, twice a stride
constexpr double kArmReach = 14.4;   // shoulder to hand of the swinging arm

Pose WalkingPose(double phase) {
  Pose pose = kStanding;
  for (int side = 0; side < 2; ++side) {
    double angle = 2 * kPi * (phase + 0.5 * side);
    // A foot moving forward is in the air; one moving back is planted.
    pose.ankles[side] = {kHips[side].x, kAnkleHeight + kStepLift * std::max(0.0, std::cos(angle)),
                         kStride * std::sin(angle)};
  }
  double swing = -kArmSwing * std::sin(2 * kPi * phase);  // against the left leg
  pose.hands[0] = kShoulders[0] + Vec3{-0.9, -kArmReach * std::cos(swing), kArmReach * std::sin(swing)};
  pose.elbowPoles[0] = {-0.2, 0, -1};
  pose.tubeTilt = kTubeRock * std::sin(4 * kPi * phase);
  return pose;
}

Pose PoseOf(int walkFrame) { return walkFrame <= 0 ? kStanding : WalkingPose(kWalkPhase[walkFrame]); }

// The middle joint of a two-bone limb from `root` towards `target`, bent
// towards `pole`. A target out of reach moves to the end of the limb.
Vec3 MiddleJoint(Vec3 root, Vec3* target, double a, double b, Vec3 pole) {
  Vec3 span = *target - root;
  double length = std::sqrt(Dot(span, span));
  Vec3 dir = length > 0 ? span * (1 / length) : Vec3{0, -1, 0};
  double d = std::clamp(length, std::fabs(a - b) + 0.01, a + b - 0.01);
  *target = root + dir * d;
  double along = (a * a - b * b + d * d) / (2 * d);
  double side = std::sqrt(std::max(0.0, a * a - along * along));
  Vec3 bend = Normalize(pole - dir * Dot(pole, dir));
  return root + dir * along + bend * side;
}

Vec3 TiltPoint(Vec3 p, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  Vec3 r = p - kTubeRest;
  return Vec3{r.x, r.y * c + r.z * s, -r.y * s + r.z * c} + kTubeRest;
}

void AddLeg(std::vector<Solid>* out, int side, Vec3 ankle) {
  Vec3 knee = MiddleJoint(kHips[side], &ankle, kThigh, kShin, {0, 0, 1});
  out->push_back(SolidAlong(SolidShape::kCapsule, kHips[side], knee, 3.2, kTrousers));
  out->push_back(SolidAlong(SolidShape::kCapsule, knee, ankle, 2.7, kTrousers));
  Vec3 shin = Normalize(knee - ankle);
  out->push_back(MakeSolid(SolidShape::kEllipsoid, knee + Vec3{0, -0.4, 2.0}, {2.4, 2.0, 1.5}, kBelt));
  out->push_back(SolidAlong(SolidShape::kCylinder, ankle - shin * 0.5, ankle + shin * 3.6, 3.0, kBoot));
  // The foot: sole flat on the ground when planted, toe forward.
  double sole = ankle.y - kAnkleHeight;
  out->push_back(MakeSolid(SolidShape::kBox, {ankle.x, sole + 2.0, ankle.z + 1.1}, {2.6, 2.0, 3.4}, kBoot));
  out->push_back(MakeSolid(SolidShape::kEllipsoid, {ankle.x, sole + 1.7, ankle.z + 4.2}, {2.6, 1.7, 1.5}, kBoot));
}

// Parts that keep their place in every pose, square to the figure's axes.
struct Part {
  SolidShape shape;
  Vec3 centre, half;
  int material;
};

constexpr Part kTrunk[] = {
    {SolidShape::kEllipsoid, {0, 24.0, 0}, {6.6, 3.8, 4.2}, kTrousers},     // seat
    {SolidShape::kCylinder, {0, 31.0, 0}, {6.8, 5.0, 4.2}, kTunic},         // waist
    {SolidShape::kEllipsoid, {0, 36.4, 0.3}, {7.8, 6.6, 4.9}, kTunic},      // chest
    {SolidShape::kCylinder, {0, 26.6, 0}, {7.2, 1.2, 4.6}, kBelt},
    {SolidShape::kBox, {0, 26.6, 4.6}, {1.2, 0.95, 0.35}, kBuckle},
    {SolidShape::kBox, {-4.8, 25.9, 3.7}, {1.4, 1.6, 1.0}, kPack},          // pouches
    {SolidShape::kBox, {4.8, 25.9, 3.7}, {1.4, 1.6, 1.0}, kPack},
    {SolidShape::kBox, {0, 34.8, -6.6}, {5.2, 5.6, 2.2}, kPack},            // backpack
    {SolidShape::kBox, {0, 38.5, -6.9}, {5.4, 1.9, 2.3}, kPackFlap},
    {SolidShape::kCylinder, {0, 42.6, 0}, {2.6, 1.6, 2.6}, kSkin},          // neck
    {SolidShape::kEllipsoid, {0, 47.2, 0.5}, {4.8, 5.0, 4.9}, kSkin},       // head
    {SolidShape::kEllipsoid, {0, 46.0, 5.3}, {0.8, 1.0, 0.7}, kSkin},       // nose
    {SolidShape::kEllipsoid, {-1.5, 47.0, 5.0}, {0.55, 0.85, 0.6}, kEye},   // eyes on column centres
    {SolidShape::kEllipsoid, {1.5, 47.0, 5.0}, {0.55, 0.85, 0.6}, kEye},
    {SolidShape::kEllipsoid, {0, 50.5, 5.2}, {5.0, 0.9, 1.4}, kTubeFitting},  // goggles pushed up
    {SolidShape::kEllipsoid, {-2.1, 50.5, 5.8}, {1.7, 1.3, 0.9}, kGoggles},
    {SolidShape::kEllipsoid, {2.1, 50.5, 5.8}, {1.7, 1.3, 0.9}, kGoggles},
};

// Fixed parts laid from one point to another: `radius` across, `depth`
// front to back (boxes only).
struct Band {
  SolidShape shape;
  Vec3 from, to;
  double radius, depth;
  int material;
};

constexpr Band kBands[] = {
    {SolidShape::kCapsule, {-6.6, 40.2, 0}, {6.6, 40.2, 0}, 3.2, -1, kTunic},       // shoulders
    {SolidShape::kCylinder, {-5.6, 41.6, -6.3}, {5.6, 41.6, -6.3}, 2.0, -1, kBedroll},
    // The pack's straps, over the shoulders and down the chest to the belt.
    {SolidShape::kBox, {-4.2, 42.6, 2.2}, {-3.9, 36.5, 4.9}, 0.9, 0.5, kBelt},
    {SolidShape::kBox, {-3.9, 36.5, 4.9}, {-3.6, 27.6, 4.5}, 0.9, 0.5, kBelt},
    {SolidShape::kBox, {4.2, 42.6, 2.2}, {3.9, 36.5, 4.9}, 0.9, 0.5, kBelt},
    {SolidShape::kBox, {3.9, 36.5, 4.9}, {3.6, 27.6, 4.5}, 0.9, 0.5, kBelt},
};

void AddTrunk(std::vector<Solid>* out) {
  for (const Part& p : kTrunk) out->push_back(MakeSolid(p.shape, p.centre, p.half, p.material));
  for (const Band& b : kBands) out->push_back(SolidAlong(b.shape, b.from, b.to, b.radius, b.material, b.depth));
  // The helmet: a dome cut above the eyes in front and over the neck
  // behind, with a rim along the cut.
  Solid dome = MakeSolid(SolidShape::kEllipsoid, {0, kFigureHeight - 6.8, -0.3}, {6.6, 6.8, 6.9}, kHelmet);
  dome.clipped = true;
  dome.clipPoint = {0, 47.6, 0};
  dome.clipNormal = Normalize({0, -1, 0.2});
  out->push_back(dome);
  Solid rim = MakeSolid(SolidShape::kCylinder, {0, 47.75, 0}, {7.0, 0.55, 7.4}, kHelmetRim);
  out->push_back(TiltedAboutX(rim, rim.centre, std::atan(0.2)));
}

// The launcher's round parts along the tube (z from, z to, radius).
struct Ring {
  double from, to, radius;
  int material;
};

constexpr Ring kTubeRings[] = {
    {kTubeBack, kTubeFront, kTubeRadius, kTube},
    {kTubeFront - 2.6, kTubeFront + 0.2, 2.5, kTubeFitting},  // muzzle band
    {kTubeBack - 0.2, kTubeBack + 2.4, 2.6, kTubeFitting},    // rear flare
    {kTubeFront + 0.1, kTubeFront + 0.3, 1.5, kBore},
    {kTubeBack - 0.4, kTubeBack - 0.1, 1.7, kBore},
};

void AddLauncher(std::vector<Solid>* out, double tilt) {
  const Vec3 at = kTubeRest;
  std::vector<Solid> parts = {
      MakeSolid(SolidShape::kBox, {at.x, at.y + 2.6, 6.0}, {0.5, 0.9, 1.0}, kTubeFitting),  // sight
      MakeSolid(SolidShape::kBox, {kRearGrip.x, kRearGrip.y + 0.4, kRearGrip.z}, {0.6, 1.5, 0.8}, kTubeFitting),
  };
  for (const Ring& r : kTubeRings) {
    parts.push_back(SolidAlong(SolidShape::kCylinder, {at.x, at.y, r.from}, {at.x, at.y, r.to}, r.radius, r.material));
  }
  for (const Solid& part : parts) out->push_back(TiltedAboutX(part, kTubeRest, tilt));
}

void AddArm(std::vector<Solid>* out, int side, Vec3 hand, Vec3 pole) {
  Vec3 elbow = MiddleJoint(kShoulders[side], &hand, kUpperArm, kForearm, pole);
  out->push_back(SolidAlong(SolidShape::kCapsule, kShoulders[side], elbow, 2.3, kTunic));
  out->push_back(SolidAlong(SolidShape::kCapsule, elbow, hand, 2.0, kTunic));
  out->push_back(MakeSolid(SolidShape::kEllipsoid, hand, {1.9, 1.9, 1.9}, kGlove));
}

}  // namespace

std::vector<Solid> SoldierSolids(int walkFrame) {
  const Pose pose = PoseOf(std::clamp(walkFrame, 0, kWalkFrameCount - 1));
  std::vector<Solid> solids;
  for (int side = 0; side < 2; ++side) AddLeg(&solids, side, pose.ankles[side]);
  AddTrunk(&solids);
  AddLauncher(&solids, pose.tubeTilt);
  // The right hand follows the grip as the tube rocks.
  Vec3 hands[2] = {pose.hands[0], TiltPoint(pose.hands[1], pose.tubeTilt)};
  for (int side = 0; side < 2; ++side) AddArm(&solids, side, hands[side], pose.elbowPoles[side]);
  return solids;
}
