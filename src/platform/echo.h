// What a refusal message shows of a line someone else wrote: enough to find
// it, never the whole of a line that may be megabytes long, and nothing a
// terminal would act on.
#pragma once

#include <string>

// Lines longer than this are shown cut.
constexpr size_t kEchoLimit = 80;

// `text` as a message may show it: control bytes (a NUL, an escape) as '?',
// and past kEchoLimit bytes cut where a character starts, "..." after it.
std::string Echo(const std::string& text);
