/*
 * Builds a replay script as text in memory. RecorderStart resets everything, so it comes first.
 * After that, RecorderBeginFrame closes the previous frame before counting the new one, because a
 * frame's length is known only once it has run. Input that arrives too late for the current frame
 * waits in `nextFrame` until that close.
 */
#include "platform/sdl/sdl_recorder.h"

#include <cstdio>

namespace {
void AddEventLine(SdlRecorder* recorder, const char* what) {
  if (recorder->finished) return;
  // In frame 5, input from the first pump is written as frame 5 and input after a second pump as
  // frame 6. Before any frame has begun it goes to frame 0.
  long target = recorder->frame < 0 ? 0 : recorder->pumps <= 1 ? recorder->frame : recorder->frame + 1;
  std::string& lines = target == recorder->frame ? recorder->text : recorder->nextFrame;
  lines += std::to_string(target);
  lines += ' ';
  lines += what;
  lines += '\n';
}

// Writes a length only when it changes: 50, 50, 40 for frames 0 to 2 gives lines for 0 and 2. The
// waiting lines follow it, which keeps the script in frame order.
void CloseFrame(SdlRecorder* recorder) {
  // The first measured frame (frame 0) always gets its length.
  if (recorder->frame >= 0 && recorder->haveLength &&
      (!recorder->wroteLength || recorder->length != recorder->lastLength)) {
    char line[48];
    std::snprintf(line, sizeof line, "%ld ms %u\n", recorder->frame, static_cast<unsigned>(recorder->length));
    recorder->text += line;
    recorder->wroteLength = true;
    recorder->lastLength = recorder->length;
  }
  recorder->text += recorder->nextFrame;
  recorder->nextFrame.clear();
}
}  // namespace

void RecorderStart(SdlRecorder* recorder) {
  *recorder = SdlRecorder{};
  recorder->text = "# dravlens recording: replay with dravlens --headless --script FILE\n";
}

void RecorderSeed(SdlRecorder* recorder, uint32_t seed) {
  if (recorder->finished) return;
  recorder->text += "seed " + std::to_string(seed) + "\n";
}

void RecorderSettings(SdlRecorder* recorder, const int32_t values[kScriptSettingsCount]) {
  if (recorder->finished) return;
  recorder->text += "settings";
  for (int i = 0; i < kScriptSettingsCount; ++i) recorder->text += " " + std::to_string(values[i]);
  recorder->text += "\n";
}

void RecorderSave(SdlRecorder* recorder, const uint8_t* bytes, size_t size) {
  if (recorder->finished) return;
  recorder->text += ScriptSaveLine(bytes != nullptr, bytes, size);
}

void RecorderBeginFrame(SdlRecorder* recorder) {
  if (recorder->finished || recorder->held) return;
  CloseFrame(recorder);
  ++recorder->frame;
  recorder->pumps = 0;
  // Without this, a frame that was never measured would be closed with the previous frame's
  // length.
  recorder->haveLength = false;
}

void RecorderPump(SdlRecorder* recorder) { ++recorder->pumps; }

void RecorderKey(SdlRecorder* recorder, SdlKeyEvent event, GameKey key) {
  const char* verb = event == SdlKeyEvent::Down ? "down" : event == SdlKeyEvent::Up ? "up" : "repeat";
  if (event == SdlKeyEvent::None) return;
  AddEventLine(recorder, (std::string(verb) + " " + GameKeyName(key)).c_str());
}

void RecorderQuit(SdlRecorder* recorder) { AddEventLine(recorder, "quit"); }

void RecorderFrameLength(SdlRecorder* recorder, uint32_t millis) {
  if (recorder->frame < 0 || recorder->held) return;
  recorder->haveLength = true;
  recorder->length = millis;
}

// While held, frames are not counted, so input gathered meanwhile is written under the frame that
// follows.
void RecorderHold(SdlRecorder* recorder, bool held) {
  recorder->held = held;
  // Whatever comes from here on is gathered after the game's frame ran.
  if (recorder->pumps < 2) recorder->pumps = 2;
}

void RecorderFinish(SdlRecorder* recorder) {
  if (recorder->finished) return;
  // Also flushes input still waiting for a frame that never began, such as a late quit.
  CloseFrame(recorder);
  recorder->finished = true;
}
