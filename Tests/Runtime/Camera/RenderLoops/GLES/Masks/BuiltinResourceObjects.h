#pragma once
#include <cstdint>

// The instance id of an object of the built-in resource file by its local id. Apart from the
// drawing test: the persistent manager's StreamInfo and the vertex data's clash.
int32_t BuiltinResourceInstanceID(int64_t localID);
