/*
 * Window events are drained from the platform queue and turned into key flags, script checks,
 * reports or latched requests. Quitting is only a flag here: nothing stops at once, and the caller
 * has to poll it. Frame time is measured against one shared mark.
 */
#include "core/frame_clock.h"

#include <cstdio>
#include <string>

#include "core/display.h"
#include "core/keys.h"
#include "core/screen_id.h"
#include "platform/platform.h"

int32_t FrameMillis = 30;
int32_t FrameStep = 20;
int32_t LowMemory = 0;

namespace {
uint32_t gFrameMark = 0;
bool gQuitRequested = false;
int gExitCode = 0;
ReportWriter gReportWriter = nullptr;
bool gHelpAsked = false;

// A screen number without a name fails the check too, and the number itself is then printed.
// Events queued behind a failed check are still handled.
void CheckExpect(const PlatformEvent& event) {
  const char* actual = ScreenName(ScreenId);
  if (actual && event.screenName == actual) return;
  std::fprintf(stderr, "dravlens: frame %ld: expected screen %s, but it is %s\n", event.frame,
               event.screenName.c_str(), actual ? actual : std::to_string(ScreenId).c_str());
  gExitCode = 3;
  gQuitRequested = true;
}

}  // namespace

void HandlePlatformEvent(const PlatformEvent& event) {
  switch (event.type) {
    case PlatformEventType::KeyDown: HandleKeyDown(event.key); break;
    case PlatformEventType::KeyUp: HandleKeyUp(event.key); break;
    // Leaves gExitCode alone, so a 3 from an earlier failed check survives closing the window.
    case PlatformEventType::Quit: gQuitRequested = true; break;
    case PlatformEventType::Expect: CheckExpect(event); break;
    case PlatformEventType::State:
    case PlatformEventType::Terrain:
      if (gReportWriter) gReportWriter(event.type, event.path);
      break;
    case PlatformEventType::Help: gHelpAsked = true; break;
    case PlatformEventType::PortKey: break;  // the port's pages took it
  }
}

uint32_t GetTicks() { return PlatformTicks(); }
void MarkFrameTime() { gFrameMark = GetTicks(); }
uint32_t FrameMark() { return gFrameMark; }
// Unsigned subtraction stays right when the tick counter wraps: mark 0xFFFFFFF0 and now 0x10 give
// 32.
uint32_t MillisSinceMark() { return GetTicks() - gFrameMark; }
bool QuitRequested() { return gQuitRequested; }
int ExitCode() { return gExitCode; }

void PumpMessages(bool present) {
  if (present) PresentFrame();
  PlatformPumpEvents();
  PlatformEvent event;
  while (PlatformNextEvent(&event)) HandlePlatformEvent(event);
}

bool TakeHelpAsked() {
  const bool asked = gHelpAsked;
  gHelpAsked = false;
  return asked;
}

// The report writer and the frame mark are kept.
void ResetQuitState() {
  gQuitRequested = false;
  gExitCode = 0;
  gHelpAsked = false;
}

void RequestQuit(int exitCode) {
  gQuitRequested = true;
  gExitCode = exitCode;
}

void SetReportWriter(ReportWriter writer) { gReportWriter = writer; }
