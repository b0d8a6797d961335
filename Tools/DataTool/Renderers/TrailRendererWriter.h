#pragma once
#include <string>
#include "Tools/DataTool/SerializedFileWriter.h"

class TrailRenderer;

// A trail renderer as the data tool stores it. Version 2 is the component's own transfer; version 1 is
// older data's form, without "m_Parameters" and "m_Emitting": "m_StartWidth" and "m_EndWidth" (the
// curve's first and last values times the multiplier) and "m_Colors", five packed colours
// "m_Color[0]" to "m_Color[4]" (the gradient at 0, 0.25, 0.5, 0.75 and 1).
ObjectBody MakeTrailRendererBody(TrailRenderer& renderer, int version);
// Adds it as a class-96 object of the file; false, with a message, for another version.
bool AddTrailRendererObject(SerializedFileWriter& writer, int64_t localID, TrailRenderer& renderer, int version,
                            std::string* error = nullptr);
