// dravlens-pack run as a separate program: create, list, extract, bad usage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "png_read.h"
#include "run_process.h"

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file, so a test that
// expects no bytes has to check separately that the file exists.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// next run of the tool. An existing file is replaced.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the six X's in place, so it needs a writable buffer; afterwards the same
    // string holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "dravlens-pack-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // Runs the tool with `arguments`; its exit code, stdout into *out.
  int Pack(const std::string& arguments, std::string* out = nullptr) {
    // The single quotes keep a path with a space, such as "tick tga", one argument; a path holding
    // a single quote would break the command. Each run overwrites both capture files, so stderr
    // has to be read before the next call.
    std::string command = "'" DRAVLENS_PACK "' " + arguments + " >'" + Path("stdout") + "' 2>'" +
                          Path("stderr") + "'";
    int status = std::system(command.c_str());
    if (out) *out = ReadText(Path("stdout"));
    // std::system returns a wait status, not the exit code itself. An end by signal becomes -1,
    // which no expectation here accepts, not even those for a failing run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string folder_;
};

TEST_F(PackTest, CreateListAndExtract) {
  std::string tune(70000, '\0');
  // The bytes run 0, 138, 25 and so on, repeating only after 251, so lost or shifted data would
  // show in the comparison. The size is also beyond what 16 bits can count.
  for (size_t i = 0; i < tune.size(); ++i) tune[i] = static_cast<char>((i * 7919) % 251);
  std::filesystem::create_directory(Path("art"));
  WriteText(Path("art/tick.tga"), "tick picture");
  WriteText(Path("tune.mod"), tune);
  WriteText(Path("empty.wav"), "");

  ASSERT_EQ(Pack("create '" + Path("game.idx") + "' '" + Path("tune.mod") + "' '" + Path("art/tick.tga") +
                 "' '" + Path("empty.wav") + "'"),
            0)
      << ReadText(Path("stderr"));
  EXPECT_TRUE(std::filesystem::exists(Path("game.dat")));

  std::string listing;
  ASSERT_EQ(Pack("list '" + Path("game.idx") + "'", &listing), 0);
  std::istringstream lines(listing);
  std::vector<std::string> names;
  std::string name;
  uint64_t stored = 0, unpacked = 0, storedTotal = 0;
  std::vector<uint64_t> sizes;
  // Reading by whitespace works because a name with a space is refused at creation. The loop stops
  // at the first line that does not fit, and the comparisons below then fail.
  while (lines >> name >> stored >> unpacked) {
    names.push_back(name);
    sizes.push_back(unpacked);
    storedTotal += stored;
  }
  // The entries come back sorted by name, not in the order given, and without their folder:
  // art/tick.tga is listed as tick.tga.
  EXPECT_EQ(names, (std::vector<std::string>{"empty.wav", "tick.tga", "tune.mod"}));
  EXPECT_EQ(sizes, (std::vector<uint64_t>{0, 12, 70000}));
  // The stored sizes add up to the whole data file, so it holds nothing besides the entries'
  // bytes.
  EXPECT_EQ(storedTotal, std::filesystem::file_size(Path("game.dat")));

  ASSERT_EQ(Pack("extract '" + Path("game.idx") + "' tune.mod '" + Path("out.mod") + "'"), 0);
  EXPECT_EQ(ReadText(Path("out.mod")), tune);
  ASSERT_EQ(Pack("extract '" + Path("game.idx") + "' empty.wav '" + Path("out.wav") + "'"), 0);
  EXPECT_TRUE(std::filesystem::exists(Path("out.wav")));
  EXPECT_EQ(ReadText(Path("out.wav")), "");

  // Well-formed commands that fail in their work exit with 1, while bad arguments exit with 2.
  EXPECT_EQ(Pack("extract '" + Path("game.idx") + "' missing.tga '" + Path("x") + "'"), 1);
  EXPECT_EQ(Pack("extract '" + Path("game.idx") + "' tune.mod '" + Path("no/such/dir") + "'"), 1);
  EXPECT_EQ(Pack("list '" + Path("none.idx") + "'"), 1);
  EXPECT_EQ(Pack("create '" + Path("b.idx") + "' '" + Path("missing.file") + "'"), 1);
  // The file exists and its name of 21 characters is all lower case, so only the length can be the
  // reason for the refusal.
  WriteText(Path("a_name_longer_than_19"), "x");
  EXPECT_EQ(Pack("create '" + Path("b.idx") + "' '" + Path("a_name_longer_than_19") + "'"), 1);
}

TEST_F(PackTest, NamesTheGameCannotFindAreRefusedAndStrangeOnesEscaped) {
  for (const char* name : {"Back.tga", "tick tga", "music\x01.mod"}) {
    WriteText(Path(name), "x");
    EXPECT_EQ(Pack("create '" + Path("c.idx") + "' '" + Path(name) + "'"), 1) << name;
    EXPECT_NE(ReadText(Path("stderr")).find("lower-case"), std::string::npos) << name;
  }
  // A hostile index: a control byte planted in an entry's name.
  WriteText(Path("tick.tga"), "tick");
  ASSERT_EQ(Pack("create '" + Path("d.idx") + "' '" + Path("tick.tga") + "'"), 0);
  std::string index = ReadText(Path("d.idx"));
  const size_t at = index.find("tick.tga");
  ASSERT_NE(at, std::string::npos);
  // Offset 4 is the dot of "tick.tga". Swapping one byte for another keeps the index's length and
  // layout, so the listing still succeeds.
  index[at + 4] = '\x1B';
  WriteText(Path("d.idx"), index);
  std::string listing;
  ASSERT_EQ(Pack("list '" + Path("d.idx") + "'", &listing), 0);
  // The doubled backslash makes this the four visible characters \x1B, not the byte itself.
  EXPECT_NE(listing.find("tick\\x1Btga"), std::string::npos) << listing;
  EXPECT_EQ(listing.find('\x1B'), std::string::npos);
}

TEST_F(PackTest, BadArgumentsExitTwoWithUsage) {
  for (const char* arguments : {"", "list", "list a.idx b.idx", "extract a.idx name", "create a.idx",
                                "unpack a.idx", "extract a.idx n o extra"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Pack(arguments), 2);
    const std::string said = ReadText(Path("stderr"));
    EXPECT_NE(said.find("Try 'dravlens-pack --help'."), std::string::npos) << said;
    EXPECT_EQ(said.find("usage:"), std::string::npos) << said;  // one line, not the whole usage
  }
}

// A player's pack whose small font sets every bit: the main menu draws
// "V1.0" on row 205, so its glyphs' sixteen rows reach the screen's last
// row and would go past it. The game runs to the menu and ends cleanly (a
// sanitized build stops at a write past the frame), the text cut at the
// screen's bottom edge.
TEST_F(PackTest, APlayersFontIsDrawnNoFurtherThanTheScreen) {
  const std::string graph = std::string(DRAVLENS_BUILD_DIR) + "/Graph/";
  // The archives are copied so that the player's pack can lie beside them without changing the
  // build's own folder.
  std::filesystem::create_directories(Path("data/Graph"));
  for (const char* file : {"dravlen1.idx", "dravlen1.dat", "dravlen2.idx", "dravlen2.dat", "dravlen3.idx",
                           "dravlen3.dat"}) {
    std::filesystem::copy_file(graph + file, Path(std::string("data/Graph/") + file));
  }
  WriteText(Path("antique.fnt"), std::string(4096, '\xFF'));
  ASSERT_EQ(Pack("create '" + Path("data/Graph/dravlen.idx") + "' '" + Path("antique.fnt") + "'"), 0)
      << ReadText(Path("stderr"));
  std::filesystem::create_directories(Path("home"));
  // The run lasts past frame 335, so the picture is taken before the game ends.
  ProcessResult run = RunProcess({DRAVLENS_GAME, "--headless", "--home", Path("home"), "--data", Path("data"),
                                  "--frames", "340", "--shot", "335", Path("menu.png")});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  RgbImage shot;
  ASSERT_TRUE(ReadPng(Path("menu.png"), &shot));
  ASSERT_EQ(shot.height, 220);
  // Sixteen rows from 205 would end at 220, one past the last row, 219. Both the first and the
  // last visible row must be lit, so the text is cut, not dropped or moved.
  for (int y : {205, 219}) {
    const unsigned char* p = shot.At(10, y);
    EXPECT_GT(p[0] + p[1] + p[2], 3 * 200) << "row " << y;  // the solid glyphs of "V1.0", in white
  }
}

}  // namespace
