#pragma once
#include <cstdint>
#include <string>
#include "Tools/DataTool/SerializedFileWriter.h"

// A canvas group as stored; the game object link is left to the scene writer.
struct CanvasGroupDescription
{
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    bool enabled = true;
};

bool MakeCanvasGroupBody(const CanvasGroupDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-225 object of the file.
bool AddCanvasGroupObject(SerializedFileWriter& writer, int64_t localID, const CanvasGroupDescription& description,
                          std::string* error = nullptr);
