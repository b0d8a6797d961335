#pragma once
#include <cstdint>
#include <string>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// A sprite mask as the data tool writes it. References use file index 0 for this file; a zero local
// identifier stores no reference (a mask without a material takes the shared mask material when it
// loads). Sorting layers are the layers' sorting values. The game object link is left to the scene
// writer.
struct SpriteMaskDescription
{
    LocalSerializedObjectIdentifier sprite = {0, 0};
    LocalSerializedObjectIdentifier material = {0, 0};
    float maskAlphaCutoff = 0.2f;
    bool customRange = false;
    int16_t frontSortingLayer = 0;
    int16_t frontSortingOrder = 0;
    int16_t backSortingLayer = 0;
    int16_t backSortingOrder = 0;
    int32_t spriteSortPoint = 0;
};

// The stored body of the described mask. The class registry must be set up (the tool's start-up).
bool MakeSpriteMaskBody(const SpriteMaskDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-331 object of the file.
bool AddSpriteMaskObject(SerializedFileWriter& writer, int64_t localID, const SpriteMaskDescription& description,
                         std::string* error = nullptr);
