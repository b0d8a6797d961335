/*
 * Renders glyphs with FreeType into a dynamic font's alpha texture and makes room when it is full.
 * CacheFontForText collects the glyph keys a text needs and adds the missing ones through
 * AddCharacterToTexture, which calls RenderGlyph, asks the packer for a cell and records the
 * result. When no cell is left, the texture is enlarged, ResetCachedTexture drops its glyphs and
 * the keys are gone through again from the start. Texture size, packer, records and look-up in
 * FontImpl describe one layout and have to change together. After a reset the text meshes are
 * refreshed, because their texture coordinates are out of date.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Modules/TextRendering/Public/Font.h"
#include "Modules/TextRendering/Public/FreeTypeLibrary.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

namespace TextRendering
{
namespace
{
const uint32_t kMaxDynamicTextureSize = 4096;

// Stays null until SetRefreshTextMeshesFunction is called; until then RefreshTextMeshes does
// nothing.
RefreshTextMeshesFunction s_RefreshTextMeshes = nullptr;

// Smallest power of two not below value: 192 gives 256, and 0 gives 1. The loop stops at
// 0x80000000 because another shift would yield 0 and it would not end.
uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value && result != 0x80000000u)
        result <<= 1;
    return result;
}

// Keeps keys sorted and free of duplicates, as the binary search requires. The totals grow only
// for a new key: size 16 adds 256 to sizeSum once, however often the character occurs.
void InsertKey(std::vector<CharacterInfo>& keys, const CharacterInfo& key, int32_t& largestSize, double& sizeSum)
{
    auto at = std::lower_bound(keys.begin(), keys.end(), key, &CharacterKeyLess);
    if (at != keys.end() && CharacterKeyEqual(*at, key))
        return;
    keys.insert(at, key);
    largestSize = std::max(largestSize, key.size);
    sizeSum += double(key.size) * key.size;
}

// One level of rich text nesting. The style and size on top of the stack go into the glyph keys.
struct StyleState
{
    uint32_t style;
    uint32_t color;
    int32_t size;
    int32_t material;
};

// Returns null for a missing object and also for a texture of another type, so the cast is made
// only on a real Texture2D.
Texture2D* ResolveTexture2D(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->IsDerivedFrom(Texture2D::GetStaticType()) ? static_cast<Texture2D*>(object)
                                                                                 : nullptr;
}

// On these renderers ResetCachedTexture initializes the texture again even when its size and
// format already fit. Without a device the answer is false.
bool AlwaysReinitializes()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return false;
    const GfxDeviceRenderer renderer = device->GetRenderer();
    return renderer == kGfxRendererMetal || renderer == kGfxRendererOpenGLES20 ||
           renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLESOther;
}

void UploadIfPossible(Texture2D& texture)
{
    if (IsGfxDevice())
        texture.UploadTexture();
}
} // namespace

void SetRefreshTextMeshesFunction(RefreshTextMeshesFunction function)
{
    s_RefreshTextMeshes = function;
}

void RefreshTextMeshes()
{
    if (s_RefreshTextMeshes != nullptr)
        s_RefreshTextMeshes();
}

// The refresh waits until the loop is done, so meshes are rebuilt once and not against fonts still
// to be reset. Static fonts pass through ResetCachedTexture unchanged.
void RebuildAllFontTextures()
{
    dynamic_array<Object*> fonts(kMemTempAlloc);
    Object::FindObjectsOfType(Font::GetStaticType(), fonts, false);
    for (Object* font : fonts)
        static_cast<Font*>(font)->ResetCachedTexture();
    RefreshTextMeshes();
}

// The result is both the load flags and, in bits 16 to 19, the render mode that RenderGlyph
// extracts.
uint32_t Font::GetRenderingModeFlags() const
{
    switch (m_Impl->m_FontRenderingMode)
    {
        case 0:
        case 3:
            return FT_LOAD_NO_HINTING;
        case 1:
            return FT_LOAD_DEFAULT;
        case 2:
            return FT_LOAD_TARGET_MONO;
        default:
            ErrorStringObject("Unknown font rendering mode.", GetInstanceID());
            return FT_LOAD_NO_HINTING;
    }
}

// Finds a face, sets its slant and size, renders the glyph, adds boldness if the face lacks it and
// converts the bitmap to 8-bit gray. Measurements are returned in text units, the bitmap's width,
// height and pitch in pixels.
bool Font::RenderGlyph(uint32_t code, int32_t size, uint32_t style, float scale, RenderedGlyph& out)
{
    // Cleared first and filled only at the end, so each false return leaves an empty glyph with
    // advance 0. AddCharacterToTexture relies on that.
    out = RenderedGlyph();
    if (size == 0)
        size = m_FontSize;
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr)
        return false;
    FT_Face face = FindFaceForCharacter(m_Impl->m_FontNames, style, code);
    if (face == nullptr)
    {
        // The default font is the last resort; comparing with this avoids repeating the search
        // that just failed.
        Font* fallback = GetDefaultFont();
        if (fallback != nullptr && fallback != this)
            face = fallback->FindFaceForCharacter(fallback->m_Impl->m_FontNames, style, code);
    }
    if (face == nullptr)
        return false;

    if ((style & kStyleItalic) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0)
    {
        // The matrix is in 16.16 fixed point, so 0x4000 is 0.25: a point 20 pixels above the
        // baseline moves 5 to the right.
        FT_Matrix shear = {0x10000, 0x4000, 0, 0x10000};
        FT_Set_Transform(face, &shear, nullptr);
    }
    else
    {
        // The transform stays set on the face, so an upright glyph must clear what a slanted one
        // left behind.
        FT_Set_Transform(face, nullptr, nullptr);
    }
    const float pixels = static_cast<float>(size) * scale;
    // FreeType takes 1/64 points, and at 72 dpi a point is a pixel: size 16 at scale 2 gives 32
    // pixels, passed as 2048.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixels * 64.0f), 72, 72);
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, code);
    if (glyphIndex == 0)
        return false;
    const uint32_t flags = GetRenderingModeFlags();
    if (FT_Load_Glyph(face, glyphIndex, static_cast<FT_Int32>(flags)) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    // FT_LOAD_TARGET_MONO yields 2 here, which is FT_RENDER_MODE_MONO; the other flags yield 0,
    // normal rendering. A face with embedded bitmaps may deliver one directly, and then there is
    // nothing to render.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, static_cast<FT_Render_Mode>((flags >> 16) & 15)) != 0)
        return false;

    float strength = 0;
    if ((style & kStyleBold) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0)
    {
        // Grows with the size but is at least one pixel: 40 pixels give 1, and 110 give 2, or 128
        // in 26.6 units.
        strength = std::max(pixels / 55.0f, 1.0f);
        const FT_Pos strength26 = static_cast<FT_Pos>(strength * 64.0f);
        // The slot may not own its bitmap, and emboldening replaces the buffer, so ownership has
        // to be taken first.
        if (FT_GlyphSlot_Own_Bitmap(slot) == 0)
            FT_Bitmap_Embolden(library, &slot->bitmap, strength26, strength26);
    }

    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        FT_Bitmap* converted = GetConversionBitmap();
        if (FT_Bitmap_Convert(library, bitmap, converted, 4) != 0)
            return false;
        // Converted values run from 0 to num_grays - 1 and are stretched to 0 to 255: with 2 grays
        // 1 becomes 255, with 16 grays 5 becomes 85. The test for more than one gray prevents
        // division by zero.
        if (converted->num_grays != 256 && converted->num_grays > 1)
        {
            const int levels = converted->num_grays - 1;
            for (unsigned row = 0; row < converted->rows; ++row)
            {
                uint8_t* line = converted->buffer + size_t(row) * size_t(std::abs(converted->pitch));
                for (unsigned column = 0; column < converted->width; ++column)
                    line[column] = static_cast<uint8_t>(line[column] * 255 / levels);
            }
        }
        bitmap = converted;
    }

    // Brings rendered pixels back to text units: at scale 2 a bitmap 20 pixels wide gives a quad
    // 10 wide. The boldness strength raises the top edge because emboldening makes the bitmap
    // taller.
    const float k = 1.0f / scale;
    out.width = static_cast<int32_t>(bitmap->width);
    out.height = static_cast<int32_t>(bitmap->rows);
    out.pitch = bitmap->pitch;
    out.vert = Rectf{static_cast<float>(slot->bitmap_left) * k, (strength + static_cast<float>(slot->bitmap_top)) * k,
                     static_cast<float>(bitmap->width) * k, -(static_cast<float>(bitmap->rows) * k)};
    out.advance = static_cast<float>(slot->advance.x) / 64.0f * k;
    // A blank such as a space has no pixels but still keeps its advance.
    if (bitmap->width * bitmap->rows != 0)
        out.pixels = bitmap->buffer;
    return true;
}

// Returns false only when the packer has no room, which CacheFontForText takes as the signal to
// enlarge the texture.
bool Font::AddCharacterToTexture(uint32_t code, int32_t size, uint32_t style, float scale)
{
    FontImpl& impl = *m_Impl;
    RenderedGlyph glyph;
    // The result is not checked: a glyph that cannot be rendered is recorded as empty, so the
    // look-up finds it next time and rendering is not tried again. The default style affects only
    // the rendering; the record keeps the requested style so that it matches its key.
    RenderGlyph(code, size, style | impl.m_DefaultStyle, scale, glyph);
    if (impl.m_ShouldRoundAdvanceValue)
        glyph.advance = std::floor(glyph.advance + 0.5f);

    // Wider than tall: stored a quarter turn round, so rows of glyphs pack tighter.
    const bool flipped = glyph.height < glyph.width;
    const int32_t storedWidth = flipped ? glyph.height : glyph.width;
    const int32_t storedHeight = flipped ? glyph.width : glyph.height;
    std::vector<uint8_t> stored;
    if (glyph.pixels != nullptr)
    {
        stored.resize(size_t(storedWidth) * size_t(storedHeight));
        for (int32_t j = 0; j < glyph.height; ++j)
        {
            // Rows are pitch bytes apart, which can be more than the width because of padding.
            const uint8_t* source = glyph.pixels + ptrdiff_t(j) * glyph.pitch;
            for (int32_t i = 0; i < glyph.width; ++i)
            {
                // A glyph 3 wide and 2 high is stored 2 wide and 3 high; its pixel at column 0,
                // row 0 goes to row 2, column 1. The flipped flag in the record tells users of the
                // uv rectangle about the turn.
                if (flipped)
                    stored[size_t(glyph.width - 1 - i) * storedWidth + size_t(glyph.height - 1 - j)] = source[i];
                else
                    stored[size_t(j) * storedWidth + size_t(i)] = source[i];
            }
        }
    }

    const int32_t padding = impl.m_CharacterPadding;
    // Padding is in texture pixels and the quad in text units, hence the division. The quad starts
    // at its top edge with a negative height, so with padding 1 at scale 1 the quad (0, 10, 8,
    // -10) becomes (-1, 11, 10, -12).
    const float p = static_cast<float>(padding) / scale;
    Rectf quad = glyph.vert;
    quad.x -= p;
    quad.y += p;
    quad.width += 2 * p;
    quad.height -= 2 * p;

    // Padding counts on both sides and spacing once: width 10 with spacing 1 and padding 2 takes
    // 15. The uv rectangle below includes the padding but not the spacing.
    const int32_t cellWidth = storedWidth + impl.m_CharacterSpacing + 2 * padding;
    const int32_t cellHeight = storedHeight + impl.m_CharacterSpacing + 2 * padding;
    int32_t x = 0, y = 0;
    if (!impl.m_Packer.Place(cellWidth, cellHeight, impl.m_TexWidth, impl.m_TexHeight, x, y))
        return false;

    if (!stored.empty())
    {
        Texture2D* texture = ResolveTexture2D(GetTextureInstanceID());
        ImageReference image;
        if (texture != nullptr && texture->GetWritableImageReference(image, 0, 0))
        {
            const int32_t left = x + padding, top = y + padding;
            // Rows that would fall outside the image are skipped, so the copy stays within its
            // bounds.
            for (int32_t row = 0; row < storedHeight; ++row)
                if (top + row < image.GetHeight() && left + storedWidth <= image.GetWidth())
                    std::memcpy(image.GetRowPtr(top + row) + left, &stored[size_t(row) * storedWidth],
                                size_t(storedWidth));
        }
    }

    const float texWidth = static_cast<float>(impl.m_TexWidth);
    const float texHeight = static_cast<float>(impl.m_TexHeight);
    CharacterInfo info;
    info.index = code - static_cast<uint32_t>(impl.m_AsciiStartOffset);
    // Starts at the cell's far edge with a negative height: at y 0, a stored height of 14 with
    // padding 1 in a texture 256 high gives y 0.0625 and height -0.0625.
    info.uv = Rectf{x / texWidth, (y + storedHeight + 2 * padding) / texHeight, (storedWidth + 2 * padding) / texWidth,
                    -((storedHeight + 2 * padding) / texHeight)};
    info.vert = quad;
    info.advance = glyph.advance;
    info.size = size != 0 ? size : m_FontSize;
    info.style = static_cast<int32_t>(style);
    info.scale = scale;
    info.lastUsedFrame = GetGlyphFrameCount();
    info.flipped = flipped;
    // Entered in both containers, since the look-up is what FindCharacter searches and
    // RebuildCharacterLookup builds it from this list.
    impl.m_CharacterRects.push_back(info);
    impl.InsertCharacter(info);
    return true;
}

// Doubles the shorter side, or the height when both are equal: 256 x 256 becomes 256 x 512, then
// 512 x 512. Only the numbers change; ResetCachedTexture has to follow to resize the texture
// itself.
void Font::GrowTexture(int32_t largestSize)
{
    FontImpl& impl = *m_Impl;
    if (impl.m_TexWidth < impl.m_TexHeight)
        impl.m_TexWidth *= 2;
    else
        impl.m_TexHeight *= 2;
    // The packer's extent is raised to four times the largest glyph size, rounded up, but not
    // beyond the width: size 48 asks for 192 and gets 256.
    const uint32_t wanted = NextPowerOfTwo(static_cast<uint32_t>(std::max(largestSize, 0)) * 4u);
    impl.m_Packer.SetExtent(static_cast<int32_t>(
        std::min<uint32_t>(impl.m_TexWidth, std::max<uint32_t>(uint32_t(impl.m_Packer.GetExtent()), wanted))));
}

// Empties the texture at the size held in FontImpl. Callers have to add their glyphs again
// afterwards. A static font is left alone and reports success.
bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    FontImpl& impl = *m_Impl;
    const uint32_t maxSide =
        std::min<uint32_t>(static_cast<uint32_t>(std::max(GetGraphicsCaps().maxTextureSize, 1)), kMaxDynamicTextureSize);
    if (impl.m_TexWidth > maxSide || impl.m_TexHeight > maxSide)
    {
        ErrorStringObject(FormatString("Failed to update dynamic font (%s) texture; all the needed characters do not "
                                       "fit onto a single texture (max size %i). Try using less text or a smaller "
                                       "font size.",
                                       GetName(), static_cast<int>(maxSide))
                              .c_str(),
                          GetInstanceID());
        // Cut back to the limit so that a later reset can succeed with a text that needs less
        // room.
        impl.m_TexWidth = impl.m_TexHeight = maxSide;
        return false;
    }
    // The records point into the old layout, so they go before the texture is touched, even if a
    // later step fails.
    impl.m_CharacterRects.clear();
    impl.m_CharacterLookup.clear();

    Texture2D* texture = ResolveTexture2D(GetTextureInstanceID());
    if (texture == nullptr)
        return false;
    const int32_t width = static_cast<int32_t>(impl.m_TexWidth);
    const int32_t height = static_cast<int32_t>(impl.m_TexHeight);
    if (texture->GetDataWidth() != width || texture->GetDataHeight() != height ||
        texture->GetTextureFormat() != kTexFormatAlpha8 || texture->GetImageCount() == 0 || AlwaysReinitializes())
    {
        if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1, 1))
            return false;
        UploadIfPossible(*texture);
    }
    ImageReference image;
    if (texture->GetWritableImageReference(image, 0, 0))
    {
        // Clearing removes the old glyphs and leaves the padding and spacing around new ones at
        // zero.
        for (int32_t row = 0; row < image.GetHeight(); ++row)
            std::memset(image.GetRowPtr(row), 0, size_t(image.GetWidth()));
        UploadIfPossible(*texture);
    }

    impl.m_Packer.Reset();
    // Starts from eight times the font's own size, so size 16 asks for 128, again limited by the
    // width.
    const uint32_t wanted = NextPowerOfTwo(static_cast<uint32_t>(std::max(m_FontSize, 0)) * 8u);
    impl.m_Packer.SetExtent(static_cast<int32_t>(
        std::min<uint32_t>(impl.m_TexWidth, std::max<uint32_t>(uint32_t(impl.m_Packer.GetExtent()), wanted))));
    return true;
}

// Works in three stages: collect the distinct keys, add those that are missing, then upload and
// notify. False means the texture could not be created or the glyphs do not fit at the largest
// size.
bool Font::CacheFontForText(const uint16_t* text, int32_t length, int32_t size, uint32_t style,
                            const dynamic_array<RichTextTag>* tags, float scale)
{
    if (!IsDynamic())
        return true;
    FontImpl& impl = *m_Impl;
    if (InstanceIDToObject(GetTextureInstanceID()) == nullptr && !ResetCachedTexture())
        return false;

    // The keys the text needs, in look-up order.
    std::vector<CharacterInfo> keys;
    int32_t largestSize = 0;
    double sizeSum = 0;
    // The bottom entry holds the text's own style and is not popped, so stack.back() is valid even
    // with surplus closing tags.
    std::vector<StyleState> stack(1, StyleState{style, 0xFFFFFFFFu, size, 0});
    size_t nextTag = 0;
    const size_t tagCount = tags != nullptr ? tags->size() : 0;
    for (int32_t position = 0; position < length; ++position)
    {
        bool insideTag = false;
        // nextTag only moves forward, so the tags must be sorted by start.
        while (nextTag < tagCount && (*tags)[nextTag].start <= position)
        {
            const RichTextTag& tag = (*tags)[nextTag++];
            if ((tag.flags & RichTextTag::kClosing) != 0)
            {
                if (stack.size() > 1)
                    stack.pop_back();
            }
            else
            {
                // A copy of the enclosing level with this tag's changes; popping it restores the
                // outer style. Bold inside size 30 is therefore bold at size 30.
                StyleState top = stack.back();
                if ((tag.flags & RichTextTag::kBold) != 0)
                    top.style |= kStyleBold;
                if ((tag.flags & RichTextTag::kItalic) != 0)
                    top.style |= kStyleItalic;
                if ((tag.flags & RichTextTag::kColor) != 0)
                    top.color = tag.color;
                if ((tag.flags & RichTextTag::kSize) != 0)
                    top.size = tag.size;
                if ((tag.flags & RichTextTag::kMaterial) != 0)
                    top.material = tag.material;
                stack.push_back(top);
            }
        }
        // The characters of a tag itself need no glyph. With start 4 and length 3, positions 4, 5
        // and 6 are skipped.
        for (size_t t = 0; t < nextTag && !insideTag; ++t)
            insideTag = position >= (*tags)[t].start && position < (*tags)[t].start + (*tags)[t].length;
        if (insideTag)
            continue;
        CharacterInfo key;
        key.index = RemapCharacter(text[position]);
        // Defaults and limits the size in the same way as NormalizeSizeAndStyle, so later queries
        // form the same key.
        key.size = std::min(stack.back().size != 0 ? stack.back().size : m_FontSize, int32_t(kMaxFontSize));
        key.style = static_cast<int32_t>(stack.back().style);
        key.scale = scale;
        InsertKey(keys, key, largestSize, sizeSum);
    }

    bool added = false;
    bool reset = false;
    bool estimated = false;
    // i advances only when a key is settled; after a reset it returns to 0 because the glyphs
    // already placed are gone.
    for (size_t i = 0; i < keys.size();)
    {
        const CharacterInfo& key = keys[i];
        // Takes back the offset that RemapCharacter subtracted, as the faces are searched by
        // character code. Codes below 32 are control characters and get no glyph.
        const uint32_t code = static_cast<uint16_t>(key.index + static_cast<uint32_t>(impl.m_AsciiStartOffset));
        if (code < 32)
        {
            ++i;
            continue;
        }
        if (CharacterInfo* present = impl.FindCharacter(key))
        {
            present->lastUsedFrame = GetGlyphFrameCount();
            ++i;
            continue;
        }
        if (AddCharacterToTexture(code, key.size, static_cast<uint32_t>(key.style), key.scale))
        {
            added = true;
            ++i;
            continue;
        }
        // The first shortage estimates the size needed in one go; if that proves too small, later
        // ones enlarge by one step each.
        if (!estimated)
        {
            estimated = true;
            const int32_t frame = GetGlyphFrameCount();
            double cachedSum = 0;
            for (const CharacterInfo& cached : impl.m_CharacterLookup)
                cachedSum += double(cached.size) * cached.size;
            const double area = double(impl.m_TexWidth) * impl.m_TexHeight;
            // Measures how much squared glyph size the full texture held per pixel. With 32768 in
            // 256 x 256 the density is 0.5, so a needed sum of 100000 gives a target of 220000
            // including the tenth of reserve, and the texture grows to 512 x 512.
            const double density = impl.m_CharacterLookup.empty() || cachedSum < 1 ? 2.0 : cachedSum / area;
            // Glyphs used this frame by other texts are kept by adding them to the keys, which
            // must happen before the reset clears the look-up. Inserting can move the vector's
            // storage, so key must not be used from here on.
            for (const CharacterInfo& cached : impl.m_CharacterLookup)
                if (cached.lastUsedFrame == frame)
                    InsertKey(keys, cached, largestSize, sizeSum);
            const double target = std::trunc(sizeSum / density * 1.1 + 0.5);
            const int32_t growSize = static_cast<int32_t>(std::floor(largestSize * scale + 0.5f));
            // May run no step when the area already suffices; then the reset alone makes room by
            // dropping glyphs not used this frame.
            while (double(impl.m_TexWidth) * impl.m_TexHeight < target &&
                   impl.m_TexWidth <= kMaxDynamicTextureSize && impl.m_TexHeight <= kMaxDynamicTextureSize)
                GrowTexture(growSize);
        }
        else
        {
            GrowTexture(static_cast<int32_t>(std::floor(largestSize * scale + 0.5f)));
        }
        reset = true;
        // Also ends the retries: once a side has grown past the limit, this returns false.
        if (!ResetCachedTexture())
            return false;
        i = 0;
    }

    // Glyphs were written to the image in memory only, so one upload at the end covers them all.
    if (added)
        if (Texture2D* texture = ResolveTexture2D(GetTextureInstanceID()))
            UploadIfPossible(*texture);
    if (reset)
    {
        // Refreshing the meshes can lead back into this function for the same font. The counter
        // then stays above 0 in the inner call, and only the outermost one notifies the scripts.
        ++impl.m_TextureRebuildDepth;
        RefreshTextMeshes();
        if (--impl.m_TextureRebuildDepth == 0)
            InvokeTextureRebuilt();
    }
    return true;
}
} // namespace TextRendering
