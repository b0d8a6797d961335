#pragma once
#include <string>

// Every test program's main makes one folder for its run under TMPDIR (the system's temporary folder
// when TMPDIR is unset), points TMPDIR at it, and removes it with all in it when the tests are done,
// failed or not. A folder a test makes there needs no removing of its own.

// TMPDIR, else the system's temporary folder.
std::string TemporaryRoot();
// A fresh folder <prefix>-XXXXXX under TemporaryRoot(), or empty when none could be made.
std::string NewTemporaryFolder(const std::string& prefix);
// Removes the folder and everything in it, without following links; false if anything was left.
bool RemoveFolderTree(const std::string& path);
