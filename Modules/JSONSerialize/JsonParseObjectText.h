#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class JSONRead;

// The JSON utility's reads carry this transfer flag.
constexpr uint32_t kJsonUtilityTransferFlags = 0x4000;

// Parses the writable NUL-terminated text in place. A reader whose current node is the root
// object (free it with DestroyJsonRead), or null with the message in error. textPadded: the text
// is followed by kJsonTextPadding readable bytes.
JSONRead* ParseJsonObjectText(char* text, core::string& error, uint32_t extraFlags, bool textPadded = false);
void DestroyJsonRead(JSONRead* reader);
