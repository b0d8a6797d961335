/*
 * Loads, upgrades and queries font assets. TransferFields moves the fields to and from storage and
 * brings older data into the current form; AwakeFromLoad then scales grid cells, rebuilds the
 * look-up and, for a dynamic font, opens the face and resets the texture. Queries for a glyph's
 * record go through FindGlyph, which turns the request into a key for that look-up, so they depend
 * on the rebuild having run. Whether a font is dynamic is told by m_ConvertCase alone, which
 * therefore steers loading, storing and querying.
 */
#include "Modules/TextRendering/Public/Font.h"
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>
#include "Modules/TextRendering/Public/CharacterInfoTransfer.h"
#include "Modules/TextRendering/Public/FreeTypeLibrary.h"
#include "Modules/TextRendering/Public/StoredKerningValues.h"
#include "Modules/TextRendering/Public/SystemFontRegistry.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/TextRenderingScriptingClasses.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Format.h"

namespace TextRendering
{
namespace
{
// Initialized at static start-up, which ties the type record to the factory, the instance size and
// the class start-up and shut-down functions.
const bool s_FontHooksSet = SetNativeClassHooks(
    TypeRecords::Font, NativeClassHooks{&NativeObjectFactory<Font>, static_cast<int32_t>(sizeof(Font)),
                                        &Font::InitializeClass, nullptr, &Font::CleanupClass});

// A grid font larger than this is not a font but a corrupt count.
const int32_t kMaxGridCells = 1 << 16;

// One entry of an old grid font's kerning list. first is a character code before
// m_AsciiStartOffset is taken off, and second replaces the advance of that cell: with offset 32,
// an entry for 65 sets cell 33.
struct StoredCharacterKerning
{
    int32_t first = 0;
    float second = 0;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

} // namespace

Font::Font(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_LineSpacing(0.1f), m_FontSize(0), m_Impl(VZ_NEW(FontImpl, label)(*this))
{
    (void)s_FontHooksSet;
}

Font::~Font()
{
    VZ_DELETE(m_Impl, GetMemoryLabel());
}

const Vuruz::Type* Font::GetType() const
{
    return &TypeRecords::Font;
}

const Vuruz::Type* Font::GetStaticType()
{
    return &TypeRecords::Font;
}

// The rename has to be registered before an old font is read, as it lets a stored "width" fill
// CharacterInfo::advance.
void Font::InitializeClass()
{
    InitializeFreeType();
    RegisterFieldRename("CharacterInfo", "width", "advance");
}

// FreeType goes last, after the registry and the fallback list have been cleared.
void Font::CleanupClass()
{
    CleanupSystemFontRegistry();
    CleanupFontFallbackList();
    CleanupFreeType();
}

// Case mode 0 means no conversion and also makes the font static, since IsDynamic looks for
// kDynamicFont in the same field.
void Font::ResetFields()
{
    m_Impl->m_Tracking = 1.0f;
    m_Impl->m_AsciiStartOffset = 0;
    m_Impl->m_ConvertCase = 0;
    m_LineSpacing = 0.1f;
}

// Versions 3 and older may hold a grid font: a texture cut into equal cells, one glyph each.
template <class TransferFunction> void Font::TransferGridFont(TransferFunction& transfer)
{
    // Fonts without the flag end here, before the grid fields are asked for.
    bool gridFont = false;
    transfer.Transfer(gridFont, "m_GridFont");
    if (!gridFont)
        return;
    int32_t columns = 0, rows = 0;
    std::vector<StoredCharacterKerning> kerning;
    transfer.Transfer(columns, "m_FontCountX");
    transfer.Transfer(rows, "m_FontCountY");
    transfer.Transfer(kerning, "m_PerCharacterKerning");
    // The product is taken in 64 bits because two large 32-bit counts could overflow. Exactly
    // 65536 cells are still accepted.
    if (columns < 1 || rows < 1 || int64_t(columns) * rows > kMaxGridCells)
    {
        WarningStringObject(FormatString("Grid font with %d columns and %d rows ignored.", columns, rows).c_str(),
                            GetInstanceID());
        return;
    }
    FontImpl& impl = *m_Impl;
    // The negative column count is a marker: the texture's width is not looked up here, so
    // ApplyGridFontScale replaces it with the real scale after loading.
    impl.m_PixelScale = -static_cast<float>(columns);
    const int32_t count = columns * rows;
    for (int32_t i = 0; i < count; ++i)
    {
        // The cell limit keeps row and column at 65535 or below, so the 16-bit casts lose nothing.
        const uint16_t row = static_cast<uint16_t>(i / columns);
        const uint16_t column = static_cast<uint16_t>(i % columns);
        CharacterInfo info;
        info.index = static_cast<uint32_t>(i);
        // Row 0 is the top of the texture while y counts from the bottom. With 16 columns and 8
        // rows, cell 17 is row 1, column 1, giving x 0.0625, y 0.75, width 0.0625 and height
        // 0.125.
        info.uv = Rectf{float(column) / columns, 1.0f - float(row + 1) / rows, 1.0f / columns, 1.0f / rows};
        // Quad and advance are in cell units for now; ApplyGridFontScale converts them to pixels.
        info.vert = Rectf{0, 0, 1, -1};
        info.advance = 1.0f;
        // The whole list is searched for each cell, so of several entries for one character the
        // last wins.
        for (const StoredCharacterKerning& entry : kerning)
            if (entry.first - impl.m_AsciiStartOffset == i)
                info.advance = entry.second;
        info.scale = 1.0f;
        impl.m_CharacterRects.push_back(info);
    }
}

// One body serves reading, writing and the other transfers, so the order of the Transfer and Align
// calls is the stored layout. Steps that belong to one direction are chosen at compile time by
// kReading and kConverting.
template <class TransferFunction> void Font::TransferFields(TransferFunction& transfer)
{
    constexpr bool kConverting = std::is_same<TransferFunction, ConvertingReadTransfer>::value;
    constexpr bool kReading = kConverting || std::is_same<TransferFunction, BinaryStreamReadTransfer>::value;
    FontImpl& impl = *m_Impl;
    NamedObject::TransferFields(transfer);
    transfer.SetVersion(5);
    // These stay false outside a converting read, so the other transfers treat the data as version
    // 5.
    bool version1 = false, version3 = false, version4 = false;
    if constexpr (kConverting)
    {
        version1 = transfer.IsVersionAtMost(1);
        version3 = transfer.IsVersionAtMost(3);
        version4 = transfer.IsVersionAtMost(4);
    }
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // Stored as a float but kept as an integer; reading cuts the fraction off, so 13.7 becomes 13.
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kHideInEditorMask);
    if constexpr (kReading)
        m_FontSize = static_cast<int32_t>(fontSize);
    transfer.Transfer(m_Texture, "m_Texture", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(impl.m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(impl.m_Tracking, "m_Tracking");
    transfer.Transfer(impl.m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(impl.m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(impl.m_ConvertCase, "m_ConvertCase");
    {
        // A dynamic font's glyphs live in its texture only: written empty, read and dropped.
        dynamic_array<CharacterInfo> stored(kMemTempAlloc);
        dynamic_array<CharacterInfo>& rects = IsDynamic() || kReading ? stored : impl.m_CharacterRects;
        transfer.Transfer(rects, "m_CharacterRects");
        transfer.Align();
        if constexpr (kReading)
        {
            // m_ConvertCase was transferred above, so it already tells which kind of font is being
            // read. That order must be kept.
            if (impl.m_ConvertCase != kDynamicFont)
                impl.m_CharacterRects.assign(stored.begin(), stored.end());
        }
    }
    StoredKerningValues kerning;
    // The kerning passes through a storage form: filled from the font before it is transferred,
    // and unpacked into the font after a read.
    if constexpr (!kReading)
        kerning.From(impl);
    transfer.Transfer(kerning, "m_KerningValues", kHideInEditorMask);
    if constexpr (kReading)
        kerning.To(impl);
    transfer.Transfer(impl.m_PixelScale, "m_PixelScale", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(impl.m_FontData, "m_FontData", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(impl.m_Ascent, "m_Ascent", kHideInEditorMask);
    // Data up to version 4 has no descent; it is derived below once ascent and line spacing are
    // final.
    if (!version4)
        transfer.Transfer(impl.m_Descent, "m_Descent", kHideInEditorMask);
    transfer.Transfer(impl.m_DefaultStyle, "m_DefaultStyle", kHideInEditorMask);
    transfer.Transfer(impl.m_FontNames, "m_FontNames", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(impl.m_FallbackFonts, "m_FallbackFonts", kHideInEditorMask);
    transfer.Align();
    transfer.Align();
    transfer.Transfer(impl.m_FontRenderingMode, "m_FontRenderingMode");
    transfer.Transfer(impl.m_UseLegacyBoundsCalculation, "m_UseLegacyBoundsCalculation", kHideInEditorMask);
    transfer.Transfer(impl.m_ShouldRoundAdvanceValue, "m_ShouldRoundAdvanceValue", kHideInEditorMask);
    if constexpr (kConverting)
    {
        // Has to precede the descent. A version 1 font with line spacing 15 and ascent 12 gets
        // spacing 16 first and then descent 12 - 16 = -4.
        if (version1)
            m_LineSpacing += 1.0f;
        if (version4)
            impl.m_Descent = impl.m_Ascent - m_LineSpacing;
        // Last, so that its cells and scale win over what the rest of the data says.
        if (version3)
            TransferGridFont(transfer);
    }
}
IMPLEMENT_OBJECT_TRANSFER(Font)

void Font::ApplyGridFontScale()
{
    FontImpl& impl = *m_Impl;
    // Only the negative marker left by TransferGridFont passes. The scale stored below is
    // positive, so a second call does nothing and the records are not scaled twice.
    if (!(impl.m_PixelScale < 0))
        return;
    float scale = 1.0f;
    Object* texture = InstanceIDToObject(GetTextureInstanceID());
    if (texture != nullptr && texture->IsDerivedFrom(Texture::GetStaticType()))
    {
        // With 16 columns on a texture 256 wide the scale is 16 / 256 = 0.0625, so the unit quad
        // becomes 16 by -16 and an advance of 1 becomes 16. Without a usable texture the scale
        // stays 1 and cell units remain.
        const int32_t width = static_cast<Texture*>(texture)->GetDataWidth();
        if (width > 0)
            scale = -impl.m_PixelScale / static_cast<float>(width);
    }
    impl.m_PixelScale = scale;
    for (CharacterInfo& info : impl.m_CharacterRects)
    {
        info.vert = Rectf{0, 0, 1.0f / scale, -1.0f / scale};
        info.advance /= scale;
    }
    m_LineSpacing /= scale;
}

// Finishes a font after its fields were read. Grid scaling comes before the look-up is rebuilt
// because it rewrites the records that go into it.
void Font::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    ApplyGridFontScale();
    RebuildCharacterLookup();
    if (IsDynamic())
    {
        // RenderGlyph searches for faces by these names, so the list is given at least one entry.
        if (m_Impl->m_FontNames.empty())
        {
            WarningStringObject("Font does not contain font names!", GetInstanceID());
            m_Impl->m_FontNames.push_back(core::string("Arial"));
        }
        LoadFromMemory();
        ResetCachedTexture();
        // Bit 0 separates the two notifications: for a dynamic font mode 0 sends both, mode 1 only
        // this one, and mode 2 only the mesh refresh below.
        if (mode == 0 || (mode & 1) != 0)
            InvokeTextureRebuilt();
    }
    if ((mode & 1) == 0)
        RefreshTextMeshes();
}

// Completes the records in place before inserting them. A record without a code takes its position
// in the list, and size 0 becomes m_FontSize, the size under which NormalizeSizeAndStyle makes a
// static font's queries search.
void Font::RebuildCharacterLookup()
{
    FontImpl& impl = *m_Impl;
    impl.m_CharacterLookup.clear();
    for (size_t i = 0; i < impl.m_CharacterRects.size(); ++i)
    {
        CharacterInfo& info = impl.m_CharacterRects[i];
        if (info.index == 0xFFFFFFFFu)
            info.index = static_cast<uint32_t>(i);
        if (info.size == 0)
            info.size = m_FontSize;
        impl.InsertCharacter(info);
    }
}

// Turns a character code into the index used by the records. With kUpperCase and offset 32, 'a'
// (97) becomes 65 and then 33. Only the letters A to Z change case, and a dynamic font converts
// none. A code below the offset wraps to a very large index.
uint32_t Font::RemapCharacter(uint32_t code) const
{
    const int32_t convertCase = m_Impl->m_ConvertCase;
    int32_t result = static_cast<int32_t>(code);
    if (convertCase == kLowerCase || convertCase == kUpperCase)
    {
        uint8_t low = static_cast<uint8_t>(code);
        if (convertCase == kLowerCase && low >= 'A' && low <= 'Z')
            low = static_cast<uint8_t>(low + 32);
        else if (convertCase == kUpperCase && low >= 'a' && low <= 'z')
            low = static_cast<uint8_t>(low - 32);
        result = static_cast<int8_t>(low);
    }
    return static_cast<uint32_t>(result - m_Impl->m_AsciiStartOffset);
}

// Bits are only added to errorFlags, so the caller must set it to a starting value.
void Font::NormalizeSizeAndStyle(int32_t& size, uint32_t& style, int32_t& errorFlags, float& scale) const
{
    if (size == 0)
        size = m_FontSize;
    size = std::min(size, kMaxFontSize);
    if (IsDynamic())
        return;
    if (size != m_FontSize)
    {
        size = 0;
        errorFlags |= kSizeIgnored;
    }
    if (style != 0)
    {
        style = 0;
        errorFlags |= kStyleIgnored;
    }
    // Scale is not among the stored fields, so a static font's records have the default 1.0; a key
    // with another scale would miss them.
    scale = 1.0f;
}

// Size, style and scale are copies, so normalizing them does not reach the caller; only errorFlags
// does. Returns null when no record matches the key.
CharacterInfo* Font::FindGlyph(uint32_t code, int32_t size, uint32_t style, int32_t& errorFlags, float scale)
{
    NormalizeSizeAndStyle(size, style, errorFlags, scale);
    CharacterInfo key;
    key.index = RemapCharacter(code);
    key.size = size;
    key.style = static_cast<int32_t>(style);
    key.scale = scale;
    return m_Impl->FindCharacter(key);
}

void Font::GetCharacterRenderInfo(uint32_t code, int32_t size, uint32_t style, Rectf& vert, Rectf& uv, bool& flipped,
                                  int32_t& errorFlags, float scale)
{
    const CharacterInfo* info = FindGlyph(code, size, style, errorFlags, scale);
    if (info == nullptr)
    {
        vert = uv = Rectf{0, 0, 0, 0};
        flipped = false;
        return;
    }
    vert = info->vert;
    uv = info->uv;
    flipped = info->flipped;
}

bool Font::HasCharacterInTexture(uint32_t code, int32_t size, uint32_t style, int32_t& errorFlags, float scale)
{
    CharacterInfo* info = FindGlyph(code, size, style, errorFlags, scale);
    if (info == nullptr)
        return false;
    // CacheFontForText reads this stamp: when the texture is full, glyphs stamped in the current
    // frame are rendered again into the new one.
    info->lastUsedFrame = GetGlyphFrameCount();
    return true;
}

// The stored advance is multiplied by the font's tracking; a missing glyph advances by 0.
float Font::GetCharacterAdvance(uint32_t code, int32_t size, uint32_t style, int32_t& errorFlags, float scale)
{
    const CharacterInfo* info = FindGlyph(code, size, style, errorFlags, scale);
    return info != nullptr ? info->advance * m_Impl->m_Tracking : 0.0f;
}

// A dynamic font answers yes for codes from 32 up without asking a face, so rendering may still
// find no glyph. A static font looks for the record at its own size, and a hit also stamps it.
bool Font::HasCharacter(uint32_t code)
{
    if (IsDynamic())
        return code >= 32;
    int32_t errorFlags = 0;
    return HasCharacterInTexture(code, 0, 0, errorFlags, 1.0f);
}

// The font's own texture comes first, then the default material's _MainTex. The result 0 stands
// for no texture, and callers must expect it.
int32_t Font::GetTextureInstanceID() const
{
    if (Object* texture = m_Texture.Dereference())
        return texture->GetInstanceID();
    Object* object = m_DefaultMaterial.Dereference();
    if (object == nullptr || !object->IsDerivedFrom(Material::GetStaticType()))
        return 0;
    static const FastPropertyName kMainTex("_MainTex");
    Texture* mainTexture = static_cast<Material*>(object)->GetTexture(kMainTex);
    return mainTexture != nullptr ? mainTexture->GetInstanceID() : 0;
}

void Font::InvokeTextureRebuilt()
{
    // A font without a managed wrapper has no object to call the method on.
    if (!HasCachedScriptingObject())
        return;
    ScriptingObjectPtr wrapper = GetCachedScriptingObject();
    ScriptingMethodPtr method = GetTextRenderingScriptingClassesPublic().font_InvokeTextureRebuilt_Internal;
    if (wrapper == nullptr || method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddObject(wrapper);
    invocation.Invoke();
}
} // namespace TextRendering
