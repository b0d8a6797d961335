/*
 * Registers the class hooks for the reduced-resolution screen texture and handles its life, from a
 * size of 0 by 0 to clearing the resource stored under its id.
 */
#include "Runtime/Graphics/LowerResBlitTexture.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Runs during static initialisation; the constructor mentions the flag so that it counts as used.
const bool s_LowerResBlitTextureHooksSet = SetNativeClassHooks(
    TypeRecords::LowerResBlitTexture,
    NativeClassHooks{&NativeObjectFactory<LowerResBlitTexture>, static_cast<int32_t>(sizeof(LowerResBlitTexture)),
                     nullptr, nullptr, nullptr});
} // namespace

LowerResBlitTexture::LowerResBlitTexture(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode), m_Width(0), m_Height(0)
{
    (void)s_LowerResBlitTextureHooksSet;
}

LowerResBlitTexture::~LowerResBlitTexture() = default;

void LowerResBlitTexture::MainThreadCleanup()
{
    // The platform layer stored the back buffer's resource under this id.
    if (m_TexID.IsValid())
        GetTextureIdMap().UpdateResource(m_TexID, nullptr);
    // Comes last, so the id tested above is still the one this object held.
    Texture::MainThreadCleanup();
}

const Vuruz::Type* LowerResBlitTexture::GetType() const
{
    return &TypeRecords::LowerResBlitTexture;
}

const Vuruz::Type* LowerResBlitTexture::GetStaticType()
{
    return &TypeRecords::LowerResBlitTexture;
}
