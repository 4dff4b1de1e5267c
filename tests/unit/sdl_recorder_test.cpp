#include "platform/sdl/sdl_recorder.h"

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/script.h"

#include <gtest/gtest.h>

namespace {
// The recording without its header comment.
std::string Body(const SdlRecorder& recorder) {
  const std::string& text = recorder.text;
  // Without a header the text is returned whole. With one, the cut falls just after its newline.
  size_t start = text.rfind("# ", 0) == 0 ? text.find('\n') + 1 : 0;
  return text.substr(start);
}

TEST(SdlRecorder, StartsWithACommentThenTheSeedBeforeStartUpKeys) {
  SdlRecorder recorder;
  RecorderStart(&recorder);
  ASSERT_EQ(recorder.text.rfind("# ", 0), 0u);
  RecorderPump(&recorder);
  RecorderKey(&recorder, SdlKeyEvent::Down, GameKey::Start);
  RecorderPump(&recorder);
  RecorderKey(&recorder, SdlKeyEvent::Up, GameKey::Start);
  // The seed becomes known after the first keys, yet has to stand before them in the text. The
  // keys of both early pumps are therefore held back and come out under frame 0.
  RecorderSeed(&recorder, 4242);
  RecorderBeginFrame(&recorder);  // frame 0
  EXPECT_EQ(Body(recorder), "seed 4242\n0 down START\n0 up START\n");
}

TEST(SdlRecorder, TheStartingSettingsFollowTheSeed) {
  SdlRecorder recorder;
  RecorderStart(&recorder);
  RecorderSeed(&recorder, 7);
  const int32_t settings[kScriptSettingsCount] = {2, 1, 0, 70, 0, 2, 0, 1, 4, 1, -3};
  RecorderSettings(&recorder, settings);
  RecorderBeginFrame(&recorder);
  EXPECT_EQ(Body(recorder), "seed 7\nsettings 2 1 0 70 0 2 0 1 4 1 -3\n");
}

// What the recorder writes of a saved game, the script reads back byte for byte.
TEST(SdlRecorder, TheStartingSaveIsALineTheScriptReadsBack) {
  SdlRecorder recorder;
  RecorderStart(&recorder);
  std::vector<uint8_t> save(300);
  for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<uint8_t>(i * 7);
  RecorderSave(&recorder, save.data(), save.size());
  Script script;
  std::string error;
  ASSERT_EQ(ParseScript(recorder.text, {}, &script, &error), 1) << error;
  ASSERT_TRUE(script.haveSave && script.saveExists);
  EXPECT_EQ(script.save, save);
  SdlRecorder none;
  RecorderStart(&none);
  RecorderSave(&none, nullptr, 0);
  EXPECT_EQ(Body(none), "nosave\n");
}

TEST(SdlRecorder, LaterPumpsOfAFrameGoToTheNextFrameAfterItsLength) {
  SdlRecorder recorder;
  RecorderStart(&recorder);
  RecorderBeginFrame(&recorder);  // frame 0
  RecorderPump(&recorder);
  RecorderKey(&recorder, SdlKeyEvent::Down, GameKey::Left);
  RecorderKey(&recorder, SdlKeyEvent::Repeat, GameKey::Left);
  RecorderPump(&recorder);  // the screen pumps again during a long computation
  // This release came with the second pump of frame 0, so it is written for frame 1. It also
  // appears after "0 ms 30", since the length still belongs to frame 0.
  RecorderKey(&recorder, SdlKeyEvent::Up, GameKey::Left);
  RecorderFrameLength(&recorder, 30);
  RecorderBeginFrame(&recorder);  // frame 1
  RecorderPump(&recorder);
  RecorderKey(&recorder, SdlKeyEvent::Down, GameKey::B);
  RecorderFrameLength(&recorder, 30);
  RecorderBeginFrame(&recorder);  // frame 2
  EXPECT_EQ(Body(recorder), "0 down LEFT\n0 repeat LEFT\n0 ms 30\n1 up LEFT\n1 down B\n");
}

TEST(SdlRecorder, WritesALengthForFrameZeroAndWhereverItChanges) {
  SdlRecorder recorder;
  RecorderStart(&recorder);
  // A length is written when it differs from the one before: frame 1 repeats 30 and stays silent,
  // frame 2 writes 31, frame 3 is silent again and frame 4 returns to 30.
  const uint32_t lengths[] = {30, 30, 31, 31, 30, 10, 10, 45};
  for (uint32_t length : lengths) {
    RecorderBeginFrame(&recorder);
    RecorderPump(&recorder);
    RecorderFrameLength(&recorder, length);
  }
  RecorderFinish(&recorder);
  EXPECT_EQ(Body(recorder), "0 ms 30\n2 ms 31\n4 ms 30\n5 ms 10\n7 ms 45\n");
}

TEST(SdlRecorder, FinishClosesTheLastFrameAndIgnoresTheRest) {
  SdlRecorder recorder;
  RecorderStart(&recorder);
  RecorderBeginFrame(&recorder);
  RecorderPump(&recorder);
  RecorderFrameLength(&recorder, 33);
  // A second pump after frame 0 was opened, so the quit is counted for frame 1 even though that
  // frame never begins.
  RecorderPump(&recorder);
  RecorderQuit(&recorder);
  RecorderFinish(&recorder);
  // Once finished, the recorder takes neither keys nor frames, and finishing again adds nothing.
  RecorderKey(&recorder, SdlKeyEvent::Down, GameKey::C);
  RecorderBeginFrame(&recorder);
  RecorderFinish(&recorder);
  EXPECT_EQ(Body(recorder), "0 ms 33\n1 quit\n");
}

// Frames run while the game is held (the help pages) leave no trace: the
// frame after them is the one after the game's last, with the keys the game
// saw go up when the hold ended; a held frame's length is not the game's.
TEST(SdlRecorder, HeldFramesAreLeftOut) {
  SdlRecorder recorder;
  RecorderStart(&recorder);
  RecorderBeginFrame(&recorder);  // frame 0
  RecorderPump(&recorder);
  RecorderKey(&recorder, SdlKeyEvent::Down, GameKey::Left);
  RecorderFrameLength(&recorder, 30);
  RecorderHold(&recorder, true);
  for (int frame = 0; frame < 5; ++frame) {
    RecorderBeginFrame(&recorder);
    RecorderPump(&recorder);
    RecorderFrameLength(&recorder, 500);
  }
  RecorderHold(&recorder, false);
  RecorderKey(&recorder, SdlKeyEvent::Up, GameKey::Left);
  RecorderBeginFrame(&recorder);  // frame 1 of the game
  RecorderPump(&recorder);
  RecorderKey(&recorder, SdlKeyEvent::Down, GameKey::B);
  RecorderFrameLength(&recorder, 30);
  RecorderHold(&recorder, true);
  RecorderBeginFrame(&recorder);
  RecorderPump(&recorder);
  RecorderQuit(&recorder);  // the window closed while held
  RecorderFinish(&recorder);
  EXPECT_EQ(Body(recorder), "0 down LEFT\n0 ms 30\n1 up LEFT\n1 down B\n2 quit\n");
}

// A long session with pumps before frames, several pumps a frame and
// changing lengths: frame numbers never go backwards.
TEST(SdlRecorder, FrameNumbersNeverGoBackwards) {
  SdlRecorder recorder;
  RecorderStart(&recorder);
  RecorderPump(&recorder);
  RecorderKey(&recorder, SdlKeyEvent::Down, GameKey::A);
  for (int frame = 0; frame < 200; ++frame) {
    RecorderBeginFrame(&recorder);
    // The number of pumps cycles through 1, 2 and 3. Frame 199 has two, and its second one presses
    // a key because 199 + 1 is even.
    int pumps = 1 + frame % 3;
    for (int pump = 0; pump < pumps; ++pump) {
      RecorderPump(&recorder);
      if ((frame + pump) % 2 == 0) RecorderKey(&recorder, SdlKeyEvent::Down, GameKey::Up);
      if ((frame * 7 + pump) % 5 == 0) RecorderKey(&recorder, SdlKeyEvent::Up, GameKey::Up);
    }
    // Every fourth frame gets no length at all, and the others vary between 30 and 31, so length
    // lines mix with the keys.
    if (frame % 4 != 3) RecorderFrameLength(&recorder, 30 + static_cast<uint32_t>(frame % 7 == 0));
  }
  RecorderFinish(&recorder);

  std::istringstream lines(Body(recorder));
  std::string line;
  long last = -1;
  int events = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("seed ", 0) == 0) continue;
    // Reads the leading frame number and stops at the space after it.
    long frame = std::stol(line);
    EXPECT_GE(frame, last) << line;
    EXPECT_LE(frame, 200) << line;
    last = frame;
    ++events;
  }
  EXPECT_EQ(last, 200);  // the last frame's second pump landed on the frame after it
  EXPECT_GT(events, 200);
}
}  // namespace
