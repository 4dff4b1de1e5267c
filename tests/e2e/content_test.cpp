// The content generator as the build runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_process.h"
#include "temp_folder.h"

namespace {
TEST(ContentGenerator, TheSameSourceGivesTheSameBytes) {
  TempFolder first, second;
  ASSERT_EQ(RunProcess({DRAVLENS_CONTENT, "--out", first.path}).exitCode, 0);
  ASSERT_EQ(RunProcess({DRAVLENS_CONTENT, "--out", second.path}).exitCode, 0);
  int files = 0;
  for (const auto& file : std::filesystem::directory_iterator(first.path + "Graph")) {
    std::string name = "Graph/" + file.path().filename().string();
    EXPECT_EQ(first.Read(name), second.Read(name)) << name;
    EXPECT_FALSE(first.Read(name).empty()) << name;
    ++files;
  }
  EXPECT_GE(files, 2);  // at least one archive: its index and its data
}

TEST(ContentGenerator, BadArgumentsGiveTheUsage) {
  ProcessResult run = RunProcess({DRAVLENS_CONTENT, "--bogus"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("usage"), std::string::npos);
}
}  // namespace
