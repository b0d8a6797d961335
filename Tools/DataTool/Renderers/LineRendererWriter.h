#pragma once
#include <string>
#include "Tools/DataTool/SerializedFileWriter.h"

class LineRenderer;

// A line renderer as the data tool stores it. Version 3 is the component's own transfer (its
// parameters at version 3); version 1 is older data's form: "m_WorldSpace" for "m_UseWorldSpace" and
// parameters of version 1, which keep "startWidth" and "endWidth" (the curve's first and last values
// times the multiplier) and the packed "m_StartColor" and "m_EndColor" (the gradient at 0 and 1)
// instead of the curve, the gradient, the multiplier and the shadow bias.
ObjectBody MakeLineRendererBody(LineRenderer& renderer, int version);
// Adds it as a class-120 object of the file; false, with a message, for another version.
bool AddLineRendererObject(SerializedFileWriter& writer, int64_t localID, LineRenderer& renderer, int version,
                           std::string* error = nullptr);
