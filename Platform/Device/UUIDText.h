#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// UUIDs in the text form the system's UUID class gives: 36 characters, upper-case hexadecimal in
// groups of 8-4-4-4-12 ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
constexpr size_t kUUIDTextLength = 36;

core::string UUIDTextFromBytes(const uint8_t bytes[16]);
// A fresh random (version 4) UUID from the system's random source.
core::string MakeRandomUUIDText();
// Exactly that form; lower-case digits do not pass, since nothing here writes them.
bool IsUUIDText(core::string_ref text);
