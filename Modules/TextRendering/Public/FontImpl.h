#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "Modules/TextRendering/Public/CharacterInfo.h"
#include "Modules/TextRendering/Public/FontGlyphPacker.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

typedef struct FT_FaceRec_* FT_Face;

namespace TextRendering
{
class Font;

// The time manager's frame count (0 without one): the stamp of glyphs looked up this frame.
int32_t GetGlyphFrameCount();

struct KerningPair
{
    uint16_t first;
    uint16_t second;
    float value;
};

// The glyph tables, the font file, the open faces and the dynamic texture state of one font.
struct FontImpl
{
    typedef std::pair<core::string, uint32_t> FaceKey;
    typedef std::map<FaceKey, FT_Face> FaceCache;

    explicit FontImpl(Font& owner);
    ~FontImpl();
    FontImpl(const FontImpl&) = delete;
    FontImpl& operator=(const FontImpl&) = delete;

    // Closes every face (FT_Done_Face).
    void CloseFaces();
    // The record of the key, or null.
    CharacterInfo* FindCharacter(const CharacterInfo& key);
    // Keeps the look-up sorted; false when the key is already present (the first wins).
    bool InsertCharacter(const CharacterInfo& info);
    // 0 when the pair has no entry.
    float GetKerning(uint16_t previous, uint16_t current) const;
    void SetKerningValues(const std::vector<KerningPair>& pairs);

    std::vector<KerningPair> m_KerningValues;
    float m_Tracking = 1.0f;
    int32_t m_CharacterSpacing = 0;
    int32_t m_CharacterPadding = 1;
    int32_t m_AsciiStartOffset = 0;
    bool m_UseLegacyBoundsCalculation = false;
    bool m_ShouldRoundAdvanceValue = true;
    int32_t m_ConvertCase = 0;
    float m_PixelScale = 0.1f;
    dynamic_array<CharacterInfo> m_CharacterRects;
    std::vector<CharacterInfo> m_CharacterLookup;
    Font& m_Owner;
    dynamic_array<char> m_FontData;
    dynamic_array<core::string> m_FontNames;
    dynamic_array<PPtr<Font>> m_FallbackFonts;
    FontGlyphPacker m_Packer;
    uint32_t m_TexWidth = 256;
    uint32_t m_TexHeight = 256;
    int32_t m_TextureRebuildDepth = 0;
    uint32_t m_DefaultStyle = 0;
    float m_Ascent = 0;
    float m_Descent = 0;
    int32_t m_FontRenderingMode = 0;
    FaceCache m_FaceCache;
};
} // namespace TextRendering
