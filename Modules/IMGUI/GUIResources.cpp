/*
 * Makes the GUI's clip texture and its two materials on first use, and finds the default skin and
 * font. The texture is cached as a pointer and everything else as an instance id, so a lookup that
 * no longer resolves leads to a new one. Asking for either material the first time also makes the
 * clip texture, which reaches the shaders through the default pass context.
 */
#include "Modules/IMGUI/GUIResources.h"
#include "Modules/TextRendering/Public/Font.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
constexpr int32_t kClipTextureSize = 16;
constexpr int32_t kFilterPoint = 0;
constexpr int32_t kWrapClamp = 1;
constexpr int32_t kActiveColorSpaceLinear = 1;

Texture2D* s_ClipTexture = nullptr;
int32_t s_ClipMaterial = 0;
int32_t s_TextMaterial = 0;
// Instance ids, re-resolved on every use so that a reloaded resource is picked up.
int32_t s_DefaultSkin = 0;
int32_t s_BuiltinFont = 0;
// Every GUI event asks for the skin: a missing one is reported once, until it is found again.
bool s_MissingSkinReported = false;

// Gives null for id 0, for an id that resolves to nothing and for an object of another type, so
// callers treat all three as a reason to look the resource up again. The cast relies on T matching
// the type passed in.
template <typename T> T* Resolve(int32_t instanceID, const Vuruz::Type* type)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(type) ? static_cast<T*>(object) : nullptr;
}

// Texels with x or y of 0 or 15 get alpha 0 and those from 1 to 14 get 255. With clamped wrapping,
// a coordinate outside the texture reads the ring and comes out transparent.
void FillClipTexel(Texture2D*, uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    *pixel = x == 0 || y == 0 || x == width - 1 || y == height - 1 ? 0 : 255;
}
} // namespace

Texture2D* GetGUIClipTexture()
{
    if (s_ClipTexture != nullptr)
        return s_ClipTexture;
    s_ClipTexture = CreateBuiltinTexture("VuruzGUIClip", kClipTextureSize, kClipTextureSize, kTexFormatAlpha8,
                                         &FillClipTexel, 0, false);
    s_ClipTexture->SetFilterMode(kFilterPoint);
    s_ClipTexture->SetWrapMode(kWrapClamp);
    // Set on the shared pass context and not on a material, so one call serves both GUI materials.
    TexturePropertyNames names{FastPropertyName("_GUIClipTexture")};
    GetDefaultPassContext().GetProperties().SetTexture(names, s_ClipTexture);
    return s_ClipTexture;
}

Material* GetGUIClipMaterial()
{
    // Read before the call because the call is handed the id itself; the set-up below runs only
    // when the id was still 0.
    const bool made = s_ClipMaterial != 0;
    Material* material = FindOrCreateGUIMaterial("Hidden/Internal-GUITextureClip", s_ClipMaterial);
    if (material != nullptr && !made)
    {
        material->SetFloat(FastPropertyName("_ManualTex2SRGB"),
                           GetActiveColorSpace() == kActiveColorSpaceLinear ? 1.0f : 0.0f);
        GetGUIClipTexture();
    }
    return material;
}

Material* GetGUITextMaterial()
{
    const bool made = s_TextMaterial != 0;
    Material* material = FindOrCreateGUIMaterial("Hidden/Internal-GUITextureClipText", s_TextMaterial);
    if (material != nullptr && !made)
        GetGUIClipTexture();
    return material;
}

ScriptingObjectPtr GetDefaultGUISkin()
{
    Object* skin = Resolve<Object>(s_DefaultSkin, &TypeRecords::MonoBehaviour);
    if (skin == nullptr)
    {
        skin = GetBuiltinResourceTable().GetResource(&TypeRecords::MonoBehaviour, core::string("GameSkin/GameSkin.guiskin"));
        s_DefaultSkin = skin != nullptr ? skin->GetInstanceID() : 0;
    }
    if (skin == nullptr)
    {
        if (!s_MissingSkinReported)
            ErrorString("Failed to find default skin in editor resources!");
        s_MissingSkinReported = true;
        return nullptr;
    }
    // Re-arms the error, so a skin that goes missing again is reported again.
    s_MissingSkinReported = false;
    return skin->GetCachedScriptingObject();
}

TextRendering::Font* GetBuiltinGUIFont()
{
    TextRendering::Font* font = Resolve<TextRendering::Font>(s_BuiltinFont, TextRendering::Font::GetStaticType());
    if (font == nullptr)
    {
        font = TextRendering::GetDefaultFont();
        s_BuiltinFont = font != nullptr ? font->GetInstanceID() : 0;
    }
    if (font == nullptr)
        LogString("Couldn't load default font or font material!");
    return font;
}

// The skin and font ids may stay, since they are checked at each use.
void ForgetGUIResources()
{
    s_ClipTexture = nullptr;
    s_ClipMaterial = 0;
    s_TextMaterial = 0;
    s_MissingSkinReported = false;
}
