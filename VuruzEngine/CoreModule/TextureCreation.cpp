#include "VuruzEngine/CoreModule/TextureCreation.h"
#include "VuruzEngine/CoreModule/GraphicsFormatUtility.h"
#include "VuruzEngine/CoreModule/VuruzException.h"

const char kTextureCreationFailed[] = "The texture could not be created with these parameters.";
const char kCubemapArrayCreationFailed[] = "The cube-map array could not be created with these parameters.";
const char kTexture2DArrayCreationFailed[] = "The texture array could not be created with these parameters.";

int32_t GraphicsFormatOf(int32_t textureFormat, bool sRGB)
{
    return GraphicsFormatUtility_GetGraphicsFormat(textureFormat, sRGB);
}

void ThrowTextureCreationFailed(const char* message)
{
    ThrowVuruzException(message);
}
