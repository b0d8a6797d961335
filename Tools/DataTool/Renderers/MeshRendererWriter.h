#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// A mesh renderer as the data tool writes it. References use file index 0 for this file; a zero
// local identifier stores an empty reference. The mesh comes from the game object's MeshFilter; the
// game object link is left to the scene writer.
struct MeshRendererDescription
{
    // One per submesh drawn.
    std::vector<LocalSerializedObjectIdentifier> materials;
    LocalSerializedObjectIdentifier additionalVertexStreams = {0, 0};
    // Off, on, two-sided, shadows only.
    uint32_t castShadows = 1;
    bool receiveShadows = true;
    int16_t sortingOrder = 0;
};

// The stored body of the described renderer. The class registry must be set up (the tool's start-up).
bool MakeMeshRendererBody(const MeshRendererDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-23 object of the file.
bool AddMeshRendererObject(SerializedFileWriter& writer, int64_t localID, const MeshRendererDescription& description,
                           std::string* error = nullptr);
