#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// PictureRow: one playable scene of the level table; chapter 0 is a scene outside the chapters.
struct PictureRow
{
    ScriptingString* sceneName;
    int32_t levelId;
    int32_t chapter;
    ScriptingString* musicId;
};
VO2ROD_DECLARE_CLASS(PictureRow);
VO2ROD_MANAGED_TYPE(PictureRow, "PictureRow", PictureRow);
