#pragma once
#include <cstddef>
#include <rapidjson/document.h>
#include "Modules/JSONSerialize/JsonTempAllocator.h"

// The JSON document type of the reader: every block of the library's values and parse stack goes
// through the engine's memory manager under the temporary label.

typedef rapidjson::MemoryPoolAllocator<JsonTempAllocator> JsonValueAllocator;
typedef rapidjson::GenericValue<rapidjson::UTF8<>, JsonValueAllocator> JsonValue;
typedef rapidjson::GenericDocument<rapidjson::UTF8<>, JsonValueAllocator, JsonTempAllocator> JsonDocument;

// The message for a parse result code; "Unknown error." above the last code.
const char* JsonParseErrorMessage(int code);
