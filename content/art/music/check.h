// The tunes' check sheet (check.cpp), added with the tunes.
#pragma once

struct ContentRegistry;

// Adds the "music-check" preview: every tune in the archive as a piano roll.
void AddMusicCheck(ContentRegistry* registry);
