// The recording of a played session, in the script format a headless run
// replays: the seed, the settings, every key event at its frame, and an `ms` line wherever a
// frame's real length differed from the one before. Pure: it only builds
// text, which the backend writes out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sdl/sdl_input.h"

struct SdlRecorder {
  long frame = -1;          // the frame running now; -1 during start-up
  int pumps = 0;            // pumps seen in this frame
  bool haveLength = false;  // this frame's length has been measured
  uint32_t length = 0;
  bool wroteLength = false;
  uint32_t lastLength = 0;  // the length the last `ms` line gave
  bool finished = false;
  bool held = false;        // the game is held: the frames now running are not the game's
  std::string text;         // lines ready to be written out
  std::string nextFrame;    // lines of events that belong to the next frame
};

void RecorderStart(SdlRecorder* recorder);
void RecorderSeed(SdlRecorder* recorder, uint32_t seed);
// The settings the game started with, as a `settings` line.
void RecorderSettings(SdlRecorder* recorder, const int32_t values[kScriptSettingsCount]);
// The saved game the session started with, as a `save` line of hex digits;
// null: a `nosave` line.
void RecorderSave(SdlRecorder* recorder, const uint8_t* bytes, size_t size);
// The frame loop is about to run its next frame: the one ending gets its
// `ms` line, then the events held for the new one follow.
void RecorderBeginFrame(SdlRecorder* recorder);
void RecorderPump(SdlRecorder* recorder);
// An event gathered by the latest pump. A replay delivers a frame's events at
// its first pump, so what a later pump of the same frame gathers (start-up
// counts as before frame 0) goes to the frame after it.
void RecorderKey(SdlRecorder* recorder, SdlKeyEvent event, GameKey key);
void RecorderQuit(SdlRecorder* recorder);
// The real length of the frame running now, measured after its wait.
void RecorderFrameLength(SdlRecorder* recorder, uint32_t millis);
// The game held (true) or let go. Frames begun while held and their lengths
// are left out: the recording's frame is the last one the game ran, and what
// is gathered meanwhile (a quit, the keys the game sees go up when the hold
// ends) goes to the frame after it, as the game sees it then.
void RecorderHold(SdlRecorder* recorder, bool held);
// Ends the recording: closes the last frame; nothing is added afterwards.
void RecorderFinish(SdlRecorder* recorder);
