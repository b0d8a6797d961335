#pragma once
#include <cstdint>
#include <string>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// A mesh filter as the data tool writes it: the reference to its mesh (file index 0 = this file).
// The game object link is stored empty; the scene writer that places the filter fills it.
struct MeshFilterDescription
{
    LocalSerializedObjectIdentifier mesh = {0, 0};
};

// The stored body of the described filter. The class registry must be set up (the tool's start-up).
bool MakeMeshFilterBody(const MeshFilterDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-33 object of the file.
bool AddMeshFilterObject(SerializedFileWriter& writer, int64_t localID, const MeshFilterDescription& description,
                         std::string* error = nullptr);
