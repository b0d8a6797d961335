#pragma once
#include <string>
#include "Runtime/Graphics/RenderTextureDesc.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// A stored RenderTexture asset: its name, the stored part of the description (size, samples, depth
// and colour formats, the five stored flags, dimension and volume depth) and its sampler settings.
struct RenderTextureDescription
{
    std::string name;
    RenderTextureDesc desc;
    GLTextureSettings settings;
};

// Through RenderTexture's own transfer; the class registry must be set up first.
ObjectBody MakeRenderTextureBody(const RenderTextureDescription& description);
