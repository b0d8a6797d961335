#include "VuruzEngine/CoreModule/TextureCreation.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/VuruzException.h"

const char kTextureCreationFailed[] = "The texture could not be created with these parameters.";
const char kCubemapArrayCreationFailed[] = "The cube-map array could not be created with these parameters.";
const char kTexture2DArrayCreationFailed[] = "The texture array could not be created with these parameters.";

int32_t GraphicsFormatOf(int32_t textureFormat, bool sRGB)
{
    return Binding::Experimental_Rendering_GraphicsFormatUtility_GetGraphicsFormat_Native_TextureFormat::Call(
        textureFormat, sRGB ? 1 : 0);
}

void ThrowTextureCreationFailed(const char* message)
{
    ThrowVuruzException(message);
}
