/*
 * Sets up, resets and serializes the splash screen settings. The constructor gives neutral zero
 * values and ResetToDefaults the usable ones, while Transfer names each stored field once for all
 * five transfer kinds. Small adapters (StoredReference, StoredRect, StoredColor) give references,
 * rectangles and colours their stored type names and field layout. Reads land in the settings
 * because the adapters either point at the member or are copied back afterwards.
 */
#include "Runtime/BaseClasses/SplashScreenSettings.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"

SplashScreenSettings::SplashScreenSettings(PlayerSettings* owner)
    : m_ShowSplashScreen(false)
    , m_ShowSplashLogo(false)
    , m_LogoStyle(0)
    , m_Animation(0)
    , m_DrawMode(0)
    , m_BackgroundAnimationZoom(0.0f)
    , m_LogoAnimationZoom(0.0f)
    , m_BackgroundLandscapeAspect(0.0f)
    , m_BackgroundPortraitAspect(0.0f)
    , m_OverlayOpacity(0.0f)
    , m_BackgroundLandscapeUvs{0.0f, 0.0f, 0.0f, 0.0f}
    , m_BackgroundPortraitUvs{0.0f, 0.0f, 0.0f, 0.0f}
    , m_Logos(kMemDynamicArray)
    , m_BackgroundColor(0.0f, 0.0f, 0.0f, 0.0f)
    , m_Owner(owner)
{
}

// Leaves m_Owner alone, since that link comes from the constructor and is neither reset nor
// serialized.
void SplashScreenSettings::ResetToDefaults()
{
    m_ShowSplashScreen = true;
    m_ShowSplashLogo = true;
    m_LogoStyle = 1;
    m_Animation = 1;
    m_DrawMode = 0;
    m_BackgroundAnimationZoom = 1.0f;
    m_LogoAnimationZoom = 1.0f;
    m_BackgroundLandscapeAspect = 1.0f;
    m_BackgroundPortraitAspect = 1.0f;
    m_OverlayOpacity = 1.0f;
    // Covers the full texture: origin 0, 0 and size 1 by 1. The constructor's all-zero rectangle
    // would select no area.
    m_BackgroundLandscapeUvs = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    m_BackgroundPortraitUvs = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Channels are 0 to 1, so the 8-bit values are divided: 35 / 255 is about 0.137. Alpha 1 makes
    // it opaque.
    m_BackgroundColor = ColorRGBAf(35.0f / 255.0f, 31.0f / 255.0f, 32.0f / 255.0f, 1.0f);
    m_BackgroundLandscape = PPtr<Texture2D>();
    m_BackgroundPortrait = PPtr<Texture2D>();
    m_VirtualRealitySplashScreen = PPtr<Texture2D>();
    m_Logos.clear_dealloc();
}

// --- Serialized form -----------------------------------------------------------------------------------

namespace
{
// The stored colour carries the vector-valued flag, like every colour field.
constexpr TransferMetaFlags kColorMetaFlags = 0x200000;

// References typed by classes this layer does not know: the stored type name is all they need.
template <const char* const& TypeName> struct StoredReference
{
    int32_t instanceID = 0;

    static const char* GetTypeString() { return TypeName; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(instanceID, transfer);
    }
};
// Named constants are needed because a string literal cannot itself be a template argument;
// StoredReference takes a reference to the constant instead.
const char* const kTexture2DReferenceType = "PPtr<Texture2D>";
const char* const kSpriteReferenceType = "PPtr<Sprite>";

// Copies the ID out, transfers it under the given type name and stores it back. The copy back is
// what makes reads and remaps take effect; on a write the ID returns unchanged.
template <const char* const& TypeName, class T, class TransferFunction>
void TransferReference(PPtr<T>& reference, const char* name, TransferFunction& transfer)
{
    StoredReference<TypeName> stored;
    stored.instanceID = reference.GetInstanceID();
    transfer.Transfer(stored, name);
    reference.SetInstanceID(stored.instanceID);
}

struct StoredRect
{
    // Must be set before Transfer, which dereferences it unchecked. Pointing at the member lets a
    // read fill the settings directly, with no copy back.
    SplashScreenSettings::Rect* rect = nullptr;

    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(rect->x, "x");
        transfer.Transfer(rect->y, "y");
        transfer.Transfer(rect->width, "width");
        transfer.Transfer(rect->height, "height");
    }
};

struct StoredColor
{
    ColorRGBAf* color = nullptr;

    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(color->r, "r");
        transfer.Transfer(color->g, "g");
        transfer.Transfer(color->b, "b");
        transfer.Transfer(color->a, "a");
    }
};
} // namespace

// Describes one element of m_Logos. It stands before SplashScreenSettings::Transfer because a
// specialization must be declared before the first use that would instantiate it.
template <> struct SerializeTraits<SplashScreenSettings::SplashScreenLogo>
{
    static const char* GetTypeString() { return "SplashScreenLogo"; }
    template <class TransferFunction>
    static void Transfer(SplashScreenSettings::SplashScreenLogo& logo, TransferFunction& transfer)
    {
        TransferReference<kSpriteReferenceType>(logo.logo, "logo", transfer);
        transfer.Transfer(logo.duration, "duration");
    }
};

// The strings and their order form the stored layout, and several differ from the member names:
// m_ShowSplashScreen is stored as m_ShowVuruzSplashScreen. A member can be renamed freely, but
// changing a string or moving a line changes the data format.
template <class TransferFunction> void SplashScreenSettings::Transfer(TransferFunction& transfer)
{
    StoredColor color;
    color.color = &m_BackgroundColor;
    transfer.Transfer(color, "m_SplashScreenBackgroundColor", kColorMetaFlags);
    transfer.Transfer(m_ShowSplashScreen, "m_ShowVuruzSplashScreen");
    transfer.Transfer(m_ShowSplashLogo, "m_ShowVuruzSplashLogo");
    // Pads after the two flags so that the opacity starts on an aligned position. The Align calls
    // are part of the layout too: removing one can shift the fields behind it.
    transfer.Align();
    transfer.Transfer(m_OverlayOpacity, "m_SplashScreenOverlayOpacity");
    transfer.Transfer(m_Animation, "m_SplashScreenAnimation");
    transfer.Transfer(m_LogoStyle, "m_SplashScreenLogoStyle");
    transfer.Transfer(m_DrawMode, "m_SplashScreenDrawMode");
    transfer.Align();
    transfer.Transfer(m_BackgroundAnimationZoom, "m_SplashScreenBackgroundAnimationZoom");
    transfer.Transfer(m_LogoAnimationZoom, "m_SplashScreenLogoAnimationZoom");
    transfer.Transfer(m_BackgroundLandscapeAspect, "m_SplashScreenBackgroundLandscapeAspect");
    transfer.Transfer(m_BackgroundPortraitAspect, "m_SplashScreenBackgroundPortraitAspect");
    StoredRect landscapeUvs;
    landscapeUvs.rect = &m_BackgroundLandscapeUvs;
    transfer.Transfer(landscapeUvs, "m_SplashScreenBackgroundLandscapeUvs");
    StoredRect portraitUvs;
    portraitUvs.rect = &m_BackgroundPortraitUvs;
    transfer.Transfer(portraitUvs, "m_SplashScreenBackgroundPortraitUvs");
    transfer.Transfer(m_Logos, "m_SplashScreenLogos");
    // The logo list has a variable length, so alignment is restored here before the three texture
    // references.
    transfer.Align();
    TransferReference<kTexture2DReferenceType>(m_BackgroundLandscape, "m_SplashScreenBackgroundLandscape", transfer);
    TransferReference<kTexture2DReferenceType>(m_BackgroundPortrait, "m_SplashScreenBackgroundPortrait", transfer);
    TransferReference<kTexture2DReferenceType>(m_VirtualRealitySplashScreen, "m_VirtualRealitySplashScreen", transfer);
}

// The template body is visible only in this source file, so each transfer kind used elsewhere
// needs its instantiation here; a kind left out would fail at link time.
template void SplashScreenSettings::Transfer(BinaryStreamWriteTransfer&);
template void SplashScreenSettings::Transfer(BinaryStreamReadTransfer&);
template void SplashScreenSettings::Transfer(PPtrRemapTransfer&);
template void SplashScreenSettings::Transfer(TypeTreeGenerateTransfer&);
template void SplashScreenSettings::Transfer(ConvertingReadTransfer&);
