/*
 * Gives the build's version, or "0" when the build defines none.
 */
#include "core/version.h"

#ifndef DRAVLENS_VERSION
#define DRAVLENS_VERSION "0"
#endif

const char* ProjectVersion() { return DRAVLENS_VERSION; }

std::string VersionLine(const char* program) { return std::string(program) + " " + ProjectVersion(); }
