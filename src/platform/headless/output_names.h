// Where a script's `shot`, `state` and `terrain` lines may write: inside one
// output folder (the script's own, or --out), so that a script or recording
// from someone else cannot replace a file anywhere else.
#pragma once

#include <string>

// The real path of `folder` (links and ".." resolved, no trailing '/' but
// for "/" itself); false when it is not a folder.
bool RealOutputFolder(const std::string& folder, std::string* real);

// The folder a script in `scriptPath` writes into when no --out names one.
std::string ScriptFolder(const std::string& scriptPath);

// Whether a script may write the file `name` inside the output folder `real`
// (from RealOutputFolder). It may when `name` is relative, names a file (not
// ".", ".." or a folder's trailing '/'), its folders already exist and, with
// their links and ".." resolved, lie inside `real`, and the file is not a
// link. Then `inside` is its path below `real` through the real folders, with
// no link, "." or ".." left; else `why` says what is wrong, `name` echoed.
bool ResolveOutputName(const std::string& real, const std::string& name, std::string* inside, std::string* why);
