// Screenshots (F12) go into the player's own folder.
#pragma once

#include <ctime>
#include <string>

// A screenshot file in `folder` (with its trailing '/') named after `time`,
// "screenshot-YYYYMMDD-HHMMSS.png", with "-2", "-3", ... before ".png" when
// that name is taken: an earlier screenshot is never overwritten.
std::string SdlScreenshotPath(const std::string& folder, const std::tm& time);
