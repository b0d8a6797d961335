#pragma once
#include <cstdint>
#include <string>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/UI/Canvas.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// A canvas as the data tool writes it: the stored values, and its camera as a reference of this file
// (file index 0) or none for a zero local identifier. The game object link is left to the scene writer.
struct CanvasDescription
{
    UI::Canvas::StoredValues values;
    LocalSerializedObjectIdentifier camera = {0, 0};
};

// The stored body in the current form (version 3) or in version 2, whose tree readers take as
// carrying no extra shader channels of its own. The class registry must be set up.
bool MakeCanvasBody(const CanvasDescription& description, int32_t version, ObjectBody& body, std::string& error);
// Adds it as a class-223 object of the file.
bool AddCanvasObject(SerializedFileWriter& writer, int64_t localID, const CanvasDescription& description,
                     int32_t version = 3, std::string* error = nullptr);
