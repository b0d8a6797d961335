#pragma once
#include <cstddef>

// The password tried on a private key when the caller gives none: 36 characters in the form of a
// GUID (lowercase hexadecimal groups of 8, 4, 4, 4 and 12 joined by "-"). A setting, so a build can
// choose its own; it is a secret and is never logged or echoed.
bool SetTlsDefaultKeyPassword(const char* text, size_t length);
// Back to the engine's default.
void ResetTlsDefaultKeyPassword();
// Copies the current password into out (at least 36 bytes) and returns its length.
size_t CopyTlsDefaultKeyPassword(unsigned char* out);
