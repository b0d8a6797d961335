/*
 * Makes the textures that scripts receive for Game Center pictures. A photo gets a texture of its
 * own size, which is then filled from the PNG data; a missing photo gets an empty placeholder.
 * Both come from NewTexture, and each call makes a new object, with none kept here for reuse.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterTextures.h"
#include "Platform/GameServices/GameServices.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Texture/ImageConversion.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

namespace GameCenter
{
namespace
{
constexpr int32_t kPlaceholderSize = 76;

Texture2D* NewTexture(int32_t width, int32_t height)
{
    Object* object = Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemTexture, kCreateObjectDefault);
    object->ResetFields();
    Texture2D* texture = static_cast<Texture2D*>(object);
    // A size the texture refuses leaves it without content; scripts still get it.
    texture->InitTexture(width, height, kTexFormatARGB32, 0, 1, 1);
    return texture;
}
} // namespace

Texture2D* PlaceholderTexture()
{
    return NewTexture(kPlaceholderSize, kPlaceholderSize);
}

Texture2D* TextureFromImage(const GameServicesImage& image)
{
    // Whole texels: a fraction in the size is dropped, so 76.5 would become 76.
    const int32_t width = static_cast<int32_t>(image.width);
    const int32_t height = static_cast<int32_t>(image.height);
    Texture2D* texture = NewTexture(width, height);
    // A texture that refused its size does not report the wanted width, so the decoding is skipped
    // and the empty texture is returned.
    if (width > 0 && height > 0 && texture->GetDataWidth() == width && !image.png.empty())
        LoadImageIntoTexture(*texture, image.png.data(), image.png.size(), false, false);
    return texture;
}

Texture2D* ImageFromPhoto(const GameServicesImage* photo, const GameServicesError* error)
{
    if (photo != nullptr)
        return TextureFromImage(*photo);
    (void)error;
    return PlaceholderTexture();
}
} // namespace GameCenter
