#pragma once
#include <cstdint>
#include <string>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector2.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// A sprite renderer as the data tool writes it. References use file index 0 for this file; a zero
// local identifier stores no reference. The game object link is left to the scene writer.
struct SpriteRendererDescription
{
    LocalSerializedObjectIdentifier sprite = {0, 0};
    LocalSerializedObjectIdentifier material = {0, 0};
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    bool flipX = false;
    bool flipY = false;
    int32_t drawMode = 0;
    Vector2f size = Vector2f(1, 1);
    int16_t sortingOrder = 0;
    int32_t maskInteraction = 0;
    int32_t spriteSortPoint = 0;
};

// The stored body of the described renderer. The class registry must be set up (the tool's start-up).
bool MakeSpriteRendererBody(const SpriteRendererDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-212 object of the file.
bool AddSpriteRendererObject(SerializedFileWriter& writer, int64_t localID, const SpriteRendererDescription& description,
                             std::string* error = nullptr);
