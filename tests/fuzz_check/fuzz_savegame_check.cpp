// The save fuzzer's body on inputs of each kind it meets: a damaged save it
// resumes and plays, one it refuses, and a short input spread over a file.
// Each runs in a child process, where a failed check of the body (an abort)
// or a sanitizer's finding fails the test instead of ending the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "damaged_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
void RunBody(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  std::exit(0);
}

// Key bits (Up 0, Down 1, Left 2, Right 3, A 4, B 5, C 6, Start 7) for the
// frames the body plays, laid over the front of the heights it also loads.
std::string Played(std::string save) {
  std::string frames;
  frames += '\x01';                   // against the computer
  frames += '\x2F';                   // 48 frames
  frames += std::string(6, '\x01');   // aim up
  frames += std::string(6, '\x04');   // turn left
  frames += '\x20';                   // B: the walk tab
  frames += std::string(10, '\x01');  // walk
  frames += '\x10';                   // A: back to the fire tab
  frames += std::string(12, '\x80');  // charge
  frames += std::string(12, '\0');    // fire, and the shot flies
  std::memcpy(save.data(), frames.data(), frames.size());
  return save;
}

TEST(SaveFuzzerBody, ResumesAndPlaysADamagedSave) {
  EXPECT_EXIT(RunBody(Played(DamagedSave())), ::testing::ExitedWithCode(0), "");
}

TEST(SaveFuzzerBody, RefusesASaveWithoutSoldiers) {
  std::string save = DamagedSave();
  std::memset(&save[820300], 0, 4);
  EXPECT_EXIT(RunBody(save), ::testing::ExitedWithCode(0), "");
}

// Eight bytes spread over the file make every word 0 or 2: a save of one
// soldier a team, Red's first to play, which loads and plays a frame.
TEST(SaveFuzzerBody, PlaysAShortInputSpreadOverAWholeFile) {
  EXPECT_EXIT(RunBody(std::string("\0\0\0\0\x02\0\0\0", 8)), ::testing::ExitedWithCode(0), "");
}
}  // namespace
