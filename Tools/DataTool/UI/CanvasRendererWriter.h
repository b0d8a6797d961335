#pragma once
#include <cstdint>
#include <string>
#include "Tools/DataTool/SerializedFileWriter.h"

// A canvas renderer as stored: only its cull switch for transparent meshes; the game object link is
// left to the scene writer.
struct CanvasRendererDescription
{
    bool cullTransparentMesh = false;
};

bool MakeCanvasRendererBody(const CanvasRendererDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-222 object of the file.
bool AddCanvasRendererObject(SerializedFileWriter& writer, int64_t localID,
                             const CanvasRendererDescription& description, std::string* error = nullptr);
