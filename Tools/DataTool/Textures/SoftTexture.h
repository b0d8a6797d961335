#pragma once
#include <cstdint>
#include <string>
#include "Tools/DataTool/Textures/Texture2DWriter.h"

class SerializedFileWriter;

// The built-in "Soft.psd": a 64 x 64 alpha disc, opaque at the centre and fading smoothly to nothing
// at the rim, clamped at its edges; the default cookie of spot lights.
Texture2DDescription MakeSoftTexture();
constexpr int64_t kBuiltinSoftTextureLocalID = 10001;
bool AddBuiltinSoftTexture(SerializedFileWriter& writer, std::string* error = nullptr);
