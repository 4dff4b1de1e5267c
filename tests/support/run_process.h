// Runs a program as its own process and collects its exit code and output.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

inline std::string ShellQuote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// `prefix` goes before the program unquoted (for example "env -u DISPLAY").
inline ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& prefix = {}) {
  std::string command = prefix;
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += " 2>&1";
  ProcessResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
