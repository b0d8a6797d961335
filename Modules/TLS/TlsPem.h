#pragma once
#include <cstddef>
#include <cstdint>
#include "Modules/TLS/TlsInterface.h"

// Decodes the first PEM block of text into out (at least length bytes); returns the DER length, or
// 0 with the failure raised.
size_t TlsDecodePemBlock(const char* text, size_t length, uint8_t* out, TlsErrorState* state);
