/*
 * Tests the in-game help from three sides: the words on the pages, the guide copied into the docs,
 * and the pixels drawn. The fixture builds the weapon catalogue before a test and releases it
 * after, so the pages and the expected numbers come from the same data. HelpPages(-1) means no
 * weapon is chosen and starts with the keys page; a weapon index puts that weapon's page in front.
 */
#include "shell/help_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "art/modules.h"
#include "battle/weapon_catalogue.h"
#include "platform/key_config.h"
#include "platform/platform.h"
#include "registry.h"
#include "resources/font.h"

namespace {
// A file that can't be opened reads as an empty string. The caller asserts on that first, so a
// wrong path is not mistaken for an outdated guide.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Ends every line with a newline, the last one too, so a search can include the end of a line:
// "Cost: 5" plus newline does not match "Cost: 50".
std::string Joined(const HelpPage& page) {
  std::string text;
  for (const std::string& line : page.lines) text += line + "\n";
  return text;
}

class HelpPagesTest : public testing::Test {
 protected:
  void SetUp() override { BuildWeaponCatalogue(); }
  void TearDown() override { ReleaseWeaponCatalogue(); }
};

// The guide in the README and the man page is the one the catalogue gives:
// a changed price or blast there and not in the guide fails here.
TEST_F(HelpPagesTest, TheReadmeAndTheManPageCarryTheCataloguesGuide) {
  const std::filesystem::path source(DRAVLENS_SOURCE_DIR);
  const std::string readme = ReadText(source / "README.md");
  ASSERT_FALSE(readme.empty());
  EXPECT_NE(readme.find(WeaponGuideTable()), std::string::npos) << "the README's guide should read:\n"
                                                                 << WeaponGuideTable();
  const std::string man = ReadText(source / "dist/man/dravlens.6.in");
  ASSERT_FALSE(man.empty());
  EXPECT_NE(man.find(WeaponGuideRoff()), std::string::npos) << "the man page's guide should read:\n"
                                                             << WeaponGuideRoff();
}

TEST_F(HelpPagesTest, AWeaponsPageSaysItsNumbersFromTheCatalogue) {
  for (int32_t i = 0; i <= Weapon::Nuke; ++i) {
    const WeaponDef& w = WeaponCatalogue[i];
    const HelpPage page = WeaponHelpPage(i);
    EXPECT_EQ(page.title, w.name);
    const std::string text = Joined(page);
    EXPECT_NE(text.find("Cost: " + std::to_string(w.cost) + "\n"), std::string::npos) << w.name;
    EXPECT_NE(text.find("Damage: " + std::to_string(w.damage) + "\n"), std::string::npos) << w.name;
    EXPECT_NE(text.find("Blast radius: " + std::to_string(w.blastRadius) + "\n"), std::string::npos) << w.name;
  }
}

TEST_F(HelpPagesTest, AWeaponsPageTellsItsQuirks) {
  struct Case {
    int32_t weapon;
    const char* says;
  };
  // The line breaks inside these strings are checked as well: the same words wrapped elsewhere
  // fail. ClusterX12's text multiplies out to its number, 4 bomblets bursting into 3 each.
  const Case cases[] = {
      {Weapon::ClusterX3, "Bursts at its top into 3\nbomblets."},
      {Weapon::ClusterX12, "Bursts at its top into 4\nbomblets; each bursts again\ninto 3."},
      {Weapon::GroundBX3, "Lands and throws 3\nbomblets."},
      {Weapon::Bouncer, "Hops on 2 more times."},
      {Weapon::Zapper, "fan of five shots"},
      {Weapon::HeatSeeker, "your own side's too"},
      {Weapon::IrLocker, "no soldier ahead: no shot"},
      {Weapon::Lazer, "long-lived beam"},
      {Weapon::ShotGun, "short-lived beam"},
      {Weapon::Teleport, "your soldier moves"},
      {Weapon::Suicide, "where your\nsoldier stands"},
      {Weapon::Nuke, "A shell"},
  };
  for (const Case& c : cases) EXPECT_NE(Joined(WeaponHelpPage(c.weapon)).find(c.says), std::string::npos) << c.says;
}

TEST_F(HelpPagesTest, EveryPageFitsTheScreen) {
  // Starts at -1 so that the set without a weapon's page is measured too.
  for (int32_t weapon = -1; weapon <= Weapon::Nuke; ++weapon) {
    for (const HelpPage& page : HelpPages(weapon)) {
      EXPECT_LE(page.title.size(), static_cast<size_t>(kHelpLineChars)) << page.title;
      EXPECT_LE(page.lines.size(), static_cast<size_t>(kHelpPageLines)) << page.title;
      for (const std::string& line : page.lines) EXPECT_LE(line.size(), static_cast<size_t>(kHelpLineChars)) << line;
    }
  }
}

TEST_F(HelpPagesTest, TheChosenWeaponsPageComesFirst) {
  EXPECT_EQ(HelpPages(Weapon::Grenade).front().title, "Grenade");
  EXPECT_EQ(HelpPages(-1).front().title, "The keys");
  EXPECT_EQ(HelpPages(-1).size() + 1, HelpPages(Weapon::Grenade).size());
}

// The pages drawn with the game's small font over a picture, dimmed; the
// PNGs in help_pages/ of the test folder are there to be looked at.
TEST_F(HelpPagesTest, APageIsDrawnOverTheDimmedPicture) {
  ContentRegistry registry;
  RegisterFonts(&registry);
  std::vector<uint8_t> font;
  for (const ContentEntry& entry : registry.entries) {
    // If no entry matches, font stays empty and the size check below ends the test before memcpy
    // could read past its end.
    if (entry.archive == "dravlen1" && entry.name == "antique.fnt") font = entry.make();
  }
  ASSERT_EQ(font.size(), sizeof SmallFont);
  std::memcpy(SmallFont, font.data(), sizeof SmallFont);
  std::vector<uint16_t> picture(kScreenWidth * kScreenHeight);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(i * 37);
  const std::vector<HelpPage> pages = HelpPages(Weapon::ClusterX12);
  std::filesystem::create_directories("help_pages");
  std::vector<uint16_t> out(picture.size());
  // out is reused for each page, so after the loop it holds the last one, which the pixel checks
  // below read.
  for (size_t p = 0; p < pages.size(); ++p) {
    DrawHelpPage(pages[p], static_cast<int>(p), static_cast<int>(pages.size()), picture.data(), out.data());
    const std::string name = "help_pages/page" + std::to_string(p + 1) + ".png";
    EXPECT_EQ(WritePng565(name.c_str(), out.data(), kScreenWidth, kScreenHeight, 2), 1);
  }
  // SmallFont is a global: cleared so the glyphs loaded here don't reach tests that run later in
  // the same process.
  std::memset(SmallFont, 0, sizeof SmallFont);
  // The last page: the right edge, below the title, holds no words.
  const size_t corner = 20 * kScreenWidth + kScreenWidth - 1;
  // Dimming quarters each RGB565 channel; the mask drops the bits that the shift pushes into the
  // neighbouring channel. With rows of 176 pixels the corner is index 3695, its picture value
  // 0x160B (red 2, green 48, blue 11), and the result 0x0182 (0, 12, 2).
  EXPECT_EQ(out[corner], (picture[corner] >> 2) & 0x39E7);
  // A dimmed pixel has the top two bits of every channel clear, so it can't equal 0xFFE0 and the
  // background adds nothing to this count.
  int inked = 0;
  for (int y = 4; y < 20; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) inked += out[static_cast<size_t>(y) * kScreenWidth + x] == 0xFFE0;
  }
  EXPECT_GT(inked, 20);  // the title, in yellow
}
}  // namespace

// The keys page names inputs whole ("Keypad Enter", never "Keypad E"): a name
// that would not fit the line is left for the key's others.
TEST_F(HelpPagesTest, TheKeysPageNamesInputsWhole) {
  std::vector<std::string> bound;
  const KeyBindings& bindings = PlatformKeyBindings();
  for (const auto& names : bindings.names) bound.insert(bound.end(), names.begin(), names.end());
  bound.insert(bound.end(), bindings.help.begin(), bindings.help.end());
  const HelpPage keys = HelpPages(-1).front();
  ASSERT_FALSE(keys.lines.empty());
  for (const std::string& line : keys.lines) {
    // Looks for a colon followed by a space, so the colon inside a name such as "pad:a" does not
    // split the line.
    const size_t colon = line.find(": ");
    ASSERT_NE(colon, std::string::npos) << line;
    std::string rest = line.substr(colon + 2);
    // Walks the names between slashes: "Return/Space" gives "Return", then "Space", then an empty
    // rest that ends the loop. slash is set in the body before the loop's step reads it.
    for (size_t slash; !rest.empty(); rest = slash == std::string::npos ? "" : rest.substr(slash + 1)) {
      slash = rest.find('/');
      const std::string name = rest.substr(0, slash);
      EXPECT_NE(std::find(bound.begin(), bound.end(), name), bound.end()) << line;
    }
  }
}
