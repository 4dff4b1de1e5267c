// The weapon catalogue: its chains of children, its shared buffers, what it
// loads and what a failed reservation leaves.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/blast_sheets.h"
#include "core/reservation.h"
#include "battle_test_support.h"

namespace {

using Catalogue = BattleRulesTest;

// How many projectiles of the last generation a weapon ends as, following
// its children (a single child is a further hop of the same shell).
int FinalProjectiles(const WeaponDef* w) {
  // A record without a child, or with another childMode, is the last generation and counts as one.
  // This ends the recursion, so a chain of children must not lead back to itself.
  if (w->childMode != 1 || !w->childWeapon) return 1;
  // The counts multiply down the chain: 3 children that each end as 4 would give 12.
  return w->childCount * FinalProjectiles(w->childWeapon);
}

TEST_F(Catalogue, ChildrenMakeTwelveBombletsAndThreeBouncerHits) {
  EXPECT_EQ(FinalProjectiles(Weapon(Weapon::ClusterX12)), 12);
  EXPECT_EQ(FinalProjectiles(Weapon(Weapon::GroundBX12)), 12);
  EXPECT_EQ(FinalProjectiles(Weapon(Weapon::ClusterX3)), 3);
  // The loop counts the Bouncer's own record as the first hop, and the last record must have a
  // null childWeapon to end it.
  int hops = 0;
  for (const WeaponDef* w = Weapon(Weapon::Bouncer); w; w = w->childWeapon) ++hops;
  EXPECT_EQ(hops, 3);
  EXPECT_EQ(Weapon(Weapon::Zapper)->childMode, 2);  // its fan is the firing's, not the flight's
  EXPECT_EQ(Weapon(Weapon::Zapper)->childWeapon, nullptr);
}

TEST_F(Catalogue, OnlyTheWeaponsAndTheThreeLaunchedRecordsAreFilled) {
  for (int i = 0; i < kCatalogueRecords; ++i) {
    // Records between the fifteen weapons and kBombletRecord stay blank: an empty name and a null
    // picture are how a loop over the catalogue knows to skip them.
    const bool used = i < 15 || i >= kBombletRecord;
    EXPECT_EQ(WeaponCatalogue[i].name[0] != '\0', used) << i;
    EXPECT_EQ(WeaponCatalogue[i].flightImage1 != nullptr, used) << i;
  }
  EXPECT_STREQ(Weapon(Weapon::ShotGun)->name, "Shot gun");
  EXPECT_STREQ(Weapon(kBombletRecord)->name, "Rocket");
  EXPECT_EQ(CatalogueIndex(Weapon(kBouncerThirdHop)), 21);
  EXPECT_EQ(CatalogueIndex(nullptr), -1);
}

TEST_F(Catalogue, RecordsNamingOneFileShareItsBuffer) {
  // These compare addresses, not contents: records that name the same file must point at one
  // buffer, not at equal copies.
  auto picture = [](int r) { return static_cast<const void*>(WeaponCatalogue[r].flightImage1); };
  auto hole = [](int r) { return static_cast<const void*>(WeaponCatalogue[r].holeMask); };
  const std::vector<int> rocketPictures = {0, 6, 13, 14};
  const std::vector<int> clusterPictures = {4, 5, 7, 8, 19};
  const std::vector<int> rockPictures = {3, 20, 21};
  const std::vector<int> smallMasks = {0, 3, 4, 5, 7, 8, 9, 12, 13, 19, 20, 21};
  for (const std::vector<int>* set : {&rocketPictures, &clusterPictures, &rockPictures}) {
    for (int r : *set) EXPECT_EQ(picture(r), picture((*set)[0])) << r;
  }
  for (int r : smallMasks) EXPECT_EQ(hole(r), hole(0)) << r;
  std::set<const void*> pictures;
  for (int r = 0; r < kCatalogueRecords; ++r) {
    if (WeaponCatalogue[r].flightImage1) pictures.insert(picture(r));
  }
  // The three lists above cover 12 of the 18 filled records with 3 buffers; the other six, 1, 2
  // and 9 to 12, have one each, which makes 9.
  EXPECT_EQ(pictures.size(), 9u);  // nine picture sets
  // A weapon with a single picture points both frames at it, so the two pointers may be equal and
  // the buffer has more than one holder.
  EXPECT_EQ(Weapon(Weapon::Grenade)->flightImage1, Weapon(Weapon::Grenade)->flightImage2);
  EXPECT_NE(Weapon(Weapon::Rocket)->flightImage1, Weapon(Weapon::Rocket)->flightImage2);
}

TEST_F(Catalogue, BeamsAndTheTeleportDigNothingButStillCoverSixtyFourCells) {
  for (int r : {Weapon::ShotGun, Weapon::Lazer, Weapon::Teleport}) {
    EXPECT_EQ(WeaponCatalogue[r].holeMask, nullptr) << r;
    EXPECT_EQ(WeaponCatalogue[r].burnMask, nullptr) << r;
    // The mask size is set even where there is no mask, so maskW does not tell whether holeMask
    // may be read: test the pointer.
    EXPECT_EQ(WeaponCatalogue[r].maskW, 64) << r;
  }
  struct Case {
    int record, size;
  };
  const Case masked[] = {{Weapon::Rocket, 16}, {Weapon::Grenade, 32}, {Weapon::Suicide, 64}, {Weapon::Nuke, 128}};
  for (const Case& c : masked) {
    EXPECT_NE(WeaponCatalogue[c.record].holeMask, nullptr) << c.record;
    EXPECT_EQ(WeaponCatalogue[c.record].maskW, c.size) << c.record;
    EXPECT_EQ(WeaponCatalogue[c.record].maskH, c.size) << c.record;
  }
  // A record borrows its sheet from BlastSheets and holds no copy, so weapons with the same blast
  // see the same pixels.
  EXPECT_EQ(Weapon(Weapon::Nuke)->blastImage, BlastSheets[1]);
  EXPECT_EQ(Weapon(Weapon::Teleport)->blastImage, BlastSheets[3]);
  EXPECT_EQ(Weapon(Weapon::Lazer)->blastImage, nullptr);
}

TEST_F(Catalogue, LoadsItsPicturesMasksAndTheBlastSheetsFromTheArchives) {
  TempFolder folder;
  std::vector<uint8_t> hole(32 * 32, 7);
  OpenTestArchive(folder, {{"rocket.tga", PlainTga(32, 32, 0xF800)},
                           {"rocket2.tga", PlainTga(32, 32, 0x07E0)},
                           {"explode2.tga", PlainTga(256, 256, 0x001F)},
                           {"ws2hole.raw", hole}});
  // Files are read while the catalogue is built, so it has to be released and built again once the
  // archive is open.
  ReleaseWeaponCatalogue();
  BuildWeaponCatalogue();
  // The Nuke uses the Rocket's pictures. Taking the first pixel of one frame and the last of the
  // other shows that both were filled and that the data reaches the end.
  EXPECT_EQ(Weapon(Weapon::Nuke)->flightImage1[0], 0xF800);
  EXPECT_EQ(Weapon(Weapon::Nuke)->flightImage2[32 * 32 - 1], 0x07E0);
  EXPECT_EQ(BlastSheets[1][256 * 256 - 1], 0x001F);
  EXPECT_EQ(Weapon(Weapon::Grenade)->holeMask[32 * 32 - 1], 7);
  EXPECT_EQ(Weapon(Weapon::Grenade)->burnMask[0], 0);  // missing: left as reserved
  // The archive has no picture for the Zapper; its buffer exists but keeps the zeros it was
  // reserved with.
  EXPECT_EQ(Weapon(Weapon::Zapper)->flightImage1[0], 0);
}

TEST_F(Catalogue, AFailedReservationSetsLowMemoryAndLoadsNothing) {
  TempFolder folder;
  OpenTestArchive(folder, {{"rocket.tga", PlainTga(32, 32, 0xF800)}});
  ReleaseWeaponCatalogue();
  // Names the one pointer whose reservation is to fail. It is set back to null straight after the
  // build, so that later reservations succeed again.
  failReservationOf = &WeaponMasks[kWeaponMaskSets - 1][0];  // the Nuke's hole mask
  BuildWeaponCatalogue();
  failReservationOf = nullptr;
  EXPECT_EQ(LowMemory, 1);
  EXPECT_EQ(Weapon(Weapon::Nuke)->holeMask, nullptr);
  EXPECT_NE(Weapon(Weapon::Nuke)->burnMask, nullptr);  // the rest were still reserved
  EXPECT_EQ(Weapon(Weapon::Nuke)->damage, 250);        // and every record filled
  ASSERT_NE(Weapon(Weapon::Rocket)->flightImage1, nullptr);
  // The archive does hold rocket.tga, so a 0 here, not 0xF800, proves that loading was skipped as
  // a whole once LowMemory was set.
  EXPECT_EQ(Weapon(Weapon::Rocket)->flightImage1[0], 0);  // but nothing loaded
}

}  // namespace
