#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// Typeset.FontAssetGenerationSettings: how the data tool baked the asset. The run time only copies
// it whole.
struct Typeset_FontAssetGenerationSettings
{
    ScriptingString* sourceFont;
    int32_t pointSize;
    int32_t padding;
    int32_t atlasWidth;
    int32_t atlasHeight;
    // 0 signed distance field, 1 bitmap.
    int32_t renderMode;
    ScriptingString* characters;
};
VO2ROD_DECLARE_CLASS(Typeset_FontAssetGenerationSettings);
