/*
 * Checks the file name built from a folder and a time, and the number added when that name is
 * taken.
 */
#include "platform/sdl/sdl_screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {
void Touch(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr) << path;
  std::fclose(file);
}

TEST(SdlScreenshot, NamesByTimeAndNeverReusesAName) {
  char pattern[] = "/tmp/dravlens-shot-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string folder = std::string(pattern) + "/";
  std::tm time = {};
  // The year counts from 1900 and the month from 0, so 2 means March and appears as 03.
  time.tm_year = 2024 - 1900;
  time.tm_mon = 2;
  time.tm_mday = 5;
  time.tm_hour = 7;
  time.tm_min = 8;
  time.tm_sec = 9;

  std::string first = SdlScreenshotPath(folder, time);
  EXPECT_EQ(first, folder + "screenshot-20240305-070809.png");
  // Getting a path creates no file, so the test must create it before the next call moves on to
  // -2.
  Touch(first);
  std::string second = SdlScreenshotPath(folder, time);
  EXPECT_EQ(second, folder + "screenshot-20240305-070809-2.png");
  Touch(second);
  EXPECT_EQ(SdlScreenshotPath(folder, time), folder + "screenshot-20240305-070809-3.png");
  time.tm_sec = 10;
  EXPECT_EQ(SdlScreenshotPath(folder, time), folder + "screenshot-20240305-070810.png");

  std::remove(first.c_str());
  std::remove(second.c_str());
  // A folder can be removed only once it is empty, so the files go first.
  std::remove(pattern);
}
}  // namespace
