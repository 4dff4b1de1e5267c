#include "soak_crash_note.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define DRAVLENS_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRAVLENS_SOAK_SANITIZED 1
#endif
#endif

#ifdef DRAVLENS_SOAK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {
volatile long gFrame = 0;
volatile uint32_t gSeed = 0;
volatile sig_atomic_t gSaid = 0;

// Decimal digits of `value` into `text`, as a signal handler may.
void Append(char* text, size_t* length, unsigned long value) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  while (n) text[(*length)++] = digits[--n];
}

void AppendText(char* text, size_t* length, const char* part) {
  const size_t n = std::strlen(part);
  std::memcpy(text + *length, part, n);
  *length += n;
}

// Only what a signal handler may do: no allocation, no stdio.
void SayLastWord() {
  if (gSaid) return;
  gSaid = 1;
  char text[160];
  size_t length = 0;
  AppendText(text, &length, "dravlens-soak: died in frame ");
  Append(text, &length, static_cast<unsigned long>(gFrame));
  AppendText(text, &length, ", seed ");
  Append(text, &length, gSeed);
  AppendText(text, &length, "; `dravlens-soak ");
  Append(text, &length, static_cast<unsigned long>(gFrame) + 1);
  AppendText(text, &length, " ");
  Append(text, &length, gSeed);
  AppendText(text, &length, "` runs up to it\n");
  (void)!write(STDERR_FILENO, text, length);
}

void OnFatalSignal(int signal) {
  SayLastWord();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

#ifdef DRAVLENS_SOAK_SANITIZED
// AddressSanitizer calls back after its report; UndefinedBehaviorSanitizer
// does not, but aborts (with abort_on_error=1), which the handler hears. The
// other faults are the sanitizers' own to report.
const int kFatalSignals[] = {SIGABRT};
#else
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif
}  // namespace

void InstallCrashNote() {
#ifdef DRAVLENS_SOAK_SANITIZED
  __sanitizer_set_death_callback(SayLastWord);
#endif
  for (int signal : kFatalSignals) std::signal(signal, OnFatalSignal);
}

void SetCrashNote(long frame, uint32_t seed) {
  gFrame = frame;
  gSeed = seed;
}
