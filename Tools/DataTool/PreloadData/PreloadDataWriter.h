#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"

class SerializedFileWriter;

// What a scene's shared-assets file lists first: the objects by their stored reference (file ID 0
// for the file itself, else 1 + its index in the file's externals) and the names of asset bundles
// whose preload lists are needed too.
struct PreloadDataDescription
{
    std::vector<LocalSerializedObjectIdentifier> assets;
    std::vector<std::string> dependencies;
    bool explicitDataLayout = false;
};

// Adds a PreloadData at local file ID 1 (where the loader looks for it), written through the class's
// own transfer. The class registry must be set up first. False with a message on failure.
bool AddPreloadData(SerializedFileWriter& writer, const PreloadDataDescription& description,
                    std::string* error = nullptr);
