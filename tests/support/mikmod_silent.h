// libmikmod on its silent driver, for tests that load modules and samples.
#pragma once

#include <mikmod.h>

#include <cstring>

// libmikmod hangs when a loader is registered twice in one process (drivers
// are checked), and the game's sound code registers the same loader.
inline void UseSilentMikMod() {
  char* loaders = MikMod_InfoLoader();
  bool registered = loaders && std::strstr(loaders, "31 instruments");
  MikMod_free(loaders);
  if (!registered) MikMod_RegisterLoader(&load_mod);
  MikMod_RegisterDriver(&drv_nos);
  md_device = MikMod_DriverFromAlias(const_cast<CHAR*>("nosound"));
  md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
  md_mixfreq = 11025;
}
