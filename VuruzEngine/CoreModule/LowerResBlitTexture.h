#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.LowerResBlitTexture: the managed face of the engine's lower-resolution blit target.
// The engine looks its marker method up by name at start-up, so it must stay.
struct VuruzEngine_LowerResBlitTexture
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_LowerResBlitTexture);

void LowerResBlitTexture_LowerResBlitTextureDontStripMe(VuruzEngine_LowerResBlitTexture* self);
