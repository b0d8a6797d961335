#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class SerializedFile;

// One stream of the persistent manager: the file behind a path name, opened on demand.
struct StreamInfo
{
    // Null while the file is closed.
    SerializedFile* stream;
    // The largest local id ever seen in the file's object table.
    int64_t highestLocalID;
    // Local ids of objects destroyed at run time (label Serialization); null until the first one.
    dynamic_array<int64_t>* destroyedLocalIDs;
    // The status of the last OpenForRead.
    int32_t loadStatus;
    // The file was found missing and that was logged; it is said once.
    bool missingReported;
};
