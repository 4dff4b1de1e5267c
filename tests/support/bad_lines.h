// What the tools' tests say of a command line: the arguments shown in a
// failure, and what a refused line must print.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_process.h"

// The arguments as a failure message shows them.
inline std::string Args(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& a : args) text += " " + a;
  return text;
}

// A line dravlens-map refused: exit 2, one line of why and the pointer to
// --help, not the whole usage.
inline void ExpectRefusedLine(const ProcessResult& result, const std::vector<std::string>& args) {
  EXPECT_EQ(result.exitCode, 2) << Args(args) << "\n" << result.output;
  EXPECT_NE(result.output.find("Try 'dravlens-map --help'."), std::string::npos) << Args(args);
  EXPECT_EQ(result.output.find("usage:"), std::string::npos) << Args(args);  // one line, not the usage
}
