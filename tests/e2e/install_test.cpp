// `cmake --install` into a fresh prefix gives what a desktop expects of a
// game: the programs a player uses, a menu entry, icons, the software
// listing, man pages and docs, and they pass the desktop's own validators.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "png_read.h"
#include "run_process.h"
#include "temp_folder.h"

namespace {

// Installs the build into a temporary prefix once, then lets each test examine one part of the
// result: file lists, icon pixels, the archive's window icon, the desktop entry, the listing and
// the man pages. The suite's set-up fills two static members, the folder and the install's result,
// and every test's own set-up checks that result first. The tests share one tree, so a test must
// read it without changing it. Those that rely on an outside validator or on man skip themselves
// when the program is absent.
class InstalledTree : public ::testing::Test {
 protected:
  // One install for the whole suite: it copies every archive.
  static void SetUpTestSuite() {
    // The folder must exist before the next line, which takes its path as the prefix.
    prefix = std::make_unique<TempFolder>();
    install = RunProcess({"cmake", "--install", DRAVLENS_BUILD_DIR, "--prefix", prefix->path});
  }
  // Drops the folder when the suite ends instead of leaving it to static destruction at exit.
  static void TearDownTestSuite() { prefix.reset(); }
  // A fatal failure here keeps googletest from running the test body, so a failed install shows
  // its own output and not a string of missing files.
  void SetUp() override { ASSERT_EQ(install.exitCode, 0) << install.output; }

  static std::string Installed(const std::string& file) { return prefix->File(file); }
  // "command -v" is built into the shell, hence sh. The name is pasted in unquoted, so pass plain
  // program names.
  static bool Has(const std::string& program) {
    return RunProcess({"sh", "-c", "command -v " + program}).exitCode == 0;
  }

  static std::unique_ptr<TempFolder> prefix;
  static ProcessResult install;
};
std::unique_ptr<TempFolder> InstalledTree::prefix;
ProcessResult InstalledTree::install;

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

std::string IconPath(int size) {
  std::string square = std::to_string(size) + "x" + std::to_string(size);
  return "share/icons/hicolor/" + square + "/apps/dravlens.png";
}

// A file that can't be opened reads as an empty string, so a caller sees its search fail, not an
// error.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG's pixels as 8-bit RGBA, its alpha kept.
bool ReadRgba(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgba) {
  // libpng's simplified reader needs the struct zeroed and its version set before the read begins.
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // The format is chosen between begin and finish: it makes libpng convert to four bytes a pixel,
  // and PNG_IMAGE_SIZE depends on it. A 16 x 16 icon needs 1024 bytes.
  png.format = PNG_FORMAT_RGBA;
  *width = static_cast<int>(png.width);
  *height = static_cast<int>(png.height);
  rgba->assign(PNG_IMAGE_SIZE(png), 0);
  bool ok = png_image_finish_read(&png, nullptr, rgba->data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

TEST_F(InstalledTree, InstallsOnlyTheProgramsPlayersAndMapMakersUse) {
  std::set<std::string> programs;
  for (const auto& entry : std::filesystem::directory_iterator(Installed("bin"))) {
    programs.insert(entry.path().filename().string());
  }
  // Comparing whole sets fails on an extra program as well as on a missing one.
  EXPECT_EQ(programs, (std::set<std::string>{"dravlens", "dravlens-map", "dravlens-pack"}));
  EXPECT_FALSE(std::filesystem::exists(Installed("bin/dravlens-content")));
}

TEST_F(InstalledTree, HoldsTheDesktopFilesManPagesAndDocs) {
  const char* const files[] = {
      "share/applications/dravlens.desktop", "share/metainfo/dravlens.metainfo.xml",
      "share/man/man6/dravlens.6",           "share/man/man6/dravlens-map.6",
      "share/man/man6/dravlens-pack.6",      "share/doc/dravlens/README.md",
      "share/doc/dravlens/LICENSE",
  };
  for (const char* file : files) {
    // Fatal, because file_size throws on a missing path.
    ASSERT_TRUE(std::filesystem::exists(Installed(file))) << file;
    EXPECT_GT(std::filesystem::file_size(Installed(file)), 100u) << file;
  }
}

TEST_F(InstalledTree, TheIconsArePngsOfTheirSizesOnATransparentGround) {
  for (int size : kIconSizes) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadRgba(Installed(IconPath(size)), &width, &height, &rgba)) << IconPath(size);
    EXPECT_EQ(width, size);
    EXPECT_EQ(height, size);
    EXPECT_EQ(rgba[3], 0) << size << ": the corner is transparent";
    // Byte offset of the middle pixel: for size 16 it is (8 * 16 + 8) * 4 = 544, with its alpha at
    // 547.
    size_t centre = (static_cast<size_t>(size / 2) * size + size / 2) * 4;
    EXPECT_EQ(rgba[centre + 3], 255) << size << ": the middle is opaque";
  }
}

TEST_F(InstalledTree, ShipsTheScreenshotsTheListingNames) {
  std::string listing = ReadWhole(Installed("share/metainfo/dravlens.metainfo.xml"));
  for (const char* name : {"title.png", "shop.png", "rocket.png"}) {
    RgbImage shot;
    ASSERT_TRUE(ReadPng(Installed(std::string("share/dravlens/screenshots/") + name), &shot)) << name;
    EXPECT_EQ(shot.width, 176);
    EXPECT_EQ(shot.height, 220);
    // The slash before the name and the closing tag after it match only a complete file name at
    // the end of an image address.
    EXPECT_NE(listing.find(std::string("/") + name + "</image>"), std::string::npos) << name;
  }
}

// The window icon in the game's archive: 64 x 64, the key colour around the
// tile and not in its middle.
TEST_F(InstalledTree, TheArchiveHoldsTheWindowIconKeyedAroundTheTile) {
  TempFolder out;
  ProcessResult extract = RunProcess(
      {DRAVLENS_PACK, "extract", Installed("share/dravlens/Graph/dravlen1.idx"), "icon.tga", out.File("icon.tga")});
  ASSERT_EQ(extract.exitCode, 0) << extract.output;
  std::string tga = out.Read("icon.tga");
  // An 18-byte header, 256 palette entries of 3 bytes and one index byte a pixel: 4882 bytes. The
  // fixed offsets below depend on this exact layout.
  ASSERT_EQ(tga.size(), 18u + 256 * 3 + 64 * 64);
  auto byte = [&tga](size_t at) { return static_cast<uint8_t>(tga[at]); };
  EXPECT_EQ(byte(12) | byte(13) << 8, 64);
  EXPECT_EQ(byte(14) | byte(15) << 8, 64);
  // Looks up the pixel's palette index, which starts at byte 786, then packs the entry, stored
  // blue first, into 5-6-5 bits. The dropped low bits let any blue from 248 to 255 with near-zero
  // red and green give 0x001F.
  auto colour565 = [&](int x, int y) {
    size_t entry = byte(18 + 256 * 3 + static_cast<size_t>(y) * 64 + x);
    uint8_t b = byte(18 + entry * 3), g = byte(19 + entry * 3), r = byte(20 + entry * 3);
    return ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3);
  };
  // Opposite corners, so the check holds whether rows are stored from the top or the bottom.
  EXPECT_EQ(colour565(0, 0), 0x001F);
  EXPECT_EQ(colour565(63, 63), 0x001F);
  EXPECT_NE(colour565(32, 32), 0x001F);
}

TEST_F(InstalledTree, TheDesktopEntryPassesDesktopFileValidate) {
  if (!Has("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
  ProcessResult check = RunProcess({"desktop-file-validate", Installed("share/applications/dravlens.desktop")});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_EQ(check.output, "");  // hints and warnings too
}

TEST_F(InstalledTree, TheDesktopEntryOffersToHostANetworkGame) {
  std::ifstream in(Installed("share/applications/dravlens.desktop"));
  const std::string entry((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The newlines on both sides make this match a whole line, not part of a longer one.
  EXPECT_NE(entry.find("\nActions=host;\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("[Desktop Action host]\nName=Host a network game\nExec=dravlens --host\n"), std::string::npos)
      << entry;
}

TEST_F(InstalledTree, TheListingPassesAppstreamValidation) {
  if (!Has("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed";
  ProcessResult check =
      RunProcess({"appstreamcli", "validate", "--no-net", Installed("share/metainfo/dravlens.metainfo.xml")});
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST_F(InstalledTree, TheManPagesFormatWithoutWarnings) {
  if (!Has("man")) GTEST_SKIP() << "man is not installed";
  for (const char* page : {"dravlens", "dravlens-map", "dravlens-pack"}) {
    std::string file = Installed(std::string("share/man/man6/") + page + ".6");
    // -l formats the file at this path instead of searching the manual, and the fixed width keeps
    // the terminal's size out of the result.
    ProcessResult shown = RunProcess({"man", "-l", file}, "MANWIDTH=80");
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_NE(shown.output.find("SYNOPSIS"), std::string::npos) << page;
    // Searches the formatted page too, so the page's own text must not contain this word in lower
    // case.
    EXPECT_EQ(shown.output.find("warning"), std::string::npos) << page << "\n" << shown.output;
  }
}

}  // namespace
