#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// The finishing step's tests of whether a bundle fits this player. Each clears the message and
// answers true, or fills it and answers false.

// runtimeCompatibility: the bundle's m_RuntimeCompatibility; 0 marks a bundle of an older build, or
// one made because the archive carried none.
bool CheckRuntimeCompatibility(uint32_t runtimeCompatibility, core::string_ref bundleName, core::string& message);
// A file with type trees reads in any version; without them every class and script hash must match
// the build settings'.
bool CheckTypeHashCompatibility(core::string_ref path, core::string_ref bundleName, core::string& message);
// Undoes the streams a failed finishing step opened.
void CloseArchiveStreams(const std::vector<core::string>& paths);
