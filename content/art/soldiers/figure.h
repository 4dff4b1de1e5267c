// The soldier as a small 3D figure: a helmeted trooper with a backpack and a
// launcher tube on the right shoulder, built of solids for each walk frame.
#pragma once

#include <vector>

#include "art/soldiers/solids.h"

// What each solid is made of; the teams colour these (soldiers.cpp).
enum SoldierMaterial : int {
  kHelmet,
  kHelmetRim,
  kGoggles,
  kSkin,
  kEye,
  kTunic,
  kTrousers,
  kBoot,
  kGlove,
  kBelt,
  kBuckle,
  kPack,
  kPackFlap,
  kBedroll,
  kTube,
  kTubeFitting,
  kBore,
  kSoldierMaterialCount
};

// The figure's height in its own units: soles on y = 0, the top of the
// helmet on y = kFigureHeight. One unit is one sprite column.
constexpr double kFigureHeight = 56;

// Walk frames: 0 standing ready, 1 ... 5 the walking cycle (1 ... 4 are
// shown four times as long as 5, which leads back into 1).
constexpr int kWalkFrameCount = 6;

// The figure's solids in walk frame `walkFrame` (0 ... 5), in its own space:
// standing on y = 0 around the vertical axis x = z = 0, facing +z, its right
// hand towards +x. Every frame keeps one sole on the ground and the helmet's
// top at kFigureHeight.
std::vector<Solid> SoldierSolids(int walkFrame);
