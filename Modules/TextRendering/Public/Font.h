#pragma once
#include <cstdint>
#include "Modules/TextRendering/Public/FontImpl.h"
#include "Modules/TextRendering/Public/RichTextTag.h"
#include "Runtime/BaseClasses/NamedObject.h"

class Material;
class Texture;

namespace TextRendering
{
// A font asset: a static glyph atlas with one record per glyph, or a font file whose glyphs are
// rendered on demand into the font's own 8-bit alpha texture (a dynamic font).
class Font : public NamedObject
{
public:
    enum : int32_t
    {
        kDynamicFont = -2,
        kUpperCase = 1,
        kLowerCase = 2
    };
    // Error flags of the queries on a static font.
    enum : int32_t
    {
        kSizeIgnored = 1,
        kStyleIgnored = 2
    };
    static constexpr int32_t kMaxFontSize = 500;

    Font(MemLabelId label, ObjectCreationMode mode);
    ~Font() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void ResetFields() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_TRANSFER()

    // Class start-up and shut-down: the FreeType library, the registries, the field rename.
    static void InitializeClass();
    static void CleanupClass();

    FontImpl& GetImpl() { return *m_Impl; }
    const FontImpl& GetImpl() const { return *m_Impl; }
    bool IsDynamic() const { return m_Impl->m_ConvertCase == kDynamicFont; }

    // --- Glyph queries ---
    uint32_t RemapCharacter(uint32_t code) const;
    // Both rectangles zero and not flipped when the glyph is absent.
    void GetCharacterRenderInfo(uint32_t code, int32_t size, uint32_t style, Rectf& vert, Rectf& uv, bool& flipped,
                                int32_t& errorFlags, float scale);
    // A hit stamps the glyph with the current frame count.
    bool HasCharacterInTexture(uint32_t code, int32_t size, uint32_t style, int32_t& errorFlags, float scale);
    float GetCharacterAdvance(uint32_t code, int32_t size, uint32_t style, int32_t& errorFlags, float scale);
    bool HasCharacter(uint32_t code);
    float GetKerning(uint16_t previous, uint16_t current) const { return m_Impl->GetKerning(previous, current); }
    int32_t GetTextureInstanceID() const;
    void RebuildCharacterLookup();

    // --- Faces ---
    // Opens face 0 of the font data into the face cache, once; fills the metrics when unknown.
    void LoadFromMemory();
    // The first open face, after this font's names, its fallbacks and the fallback list, with a
    // glyph for the code; null when none has one.
    FT_Face FindFaceForCharacter(const dynamic_array<core::string>& names, uint32_t style, uint32_t code);
    bool ComputeMetricsFromFaces(const dynamic_array<core::string>& names);
    bool ComputeMetricsFromFaces(const char* const* names);

    // --- Dynamic texture ---
    // True when every glyph the text needs is in the texture (always for a static font).
    bool CacheFontForText(const uint16_t* text, int32_t length, int32_t size, uint32_t style,
                          const dynamic_array<RichTextTag>* tags, float scale);
    bool ResetCachedTexture();
    bool AddCharacterToTexture(uint32_t code, int32_t size, uint32_t style, float scale);
    void GrowTexture(int32_t largestSize);
    uint32_t GetRenderingModeFlags() const;

    struct RenderedGlyph
    {
        // Valid only while the next glyph is not rendered; null for an empty bitmap.
        const uint8_t* pixels = nullptr;
        int32_t width = 0, height = 0, pitch = 0;
        Rectf vert = {0, 0, 0, 0};
        float advance = 0;
    };
    // False when no face has the glyph or FreeType cannot load it.
    bool RenderGlyph(uint32_t code, int32_t size, uint32_t style, float scale, RenderedGlyph& out);

    // Calls the managed "InvokeTextureRebuilt_Internal" with this font's wrapper, when it has one.
    void InvokeTextureRebuilt();

    // --- Fields ---
    float m_LineSpacing;
    int32_t m_FontSize;
    PPtr<Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;

private:
    template <class TransferFunction> void TransferGridFont(TransferFunction& transfer);
    // Size 0 -> m_FontSize, limited to 500; a static font turns other sizes into 0, which no record
    // has, and drops styles.
    void NormalizeSizeAndStyle(int32_t& size, uint32_t& style, int32_t& errorFlags, float& scale) const;
    CharacterInfo* FindGlyph(uint32_t code, int32_t size, uint32_t style, int32_t& errorFlags, float scale);
    FT_Face TryFace(const core::string& name, uint32_t style, uint32_t code);
    FT_Face FindFace(const core::string& name, uint32_t style);
    void ApplyGridFontScale();

    FontImpl* m_Impl;
};

// The built-in "Arial.ttf"; null when it is missing.
Font* GetDefaultFont();
// "Arial" ... "LastResort", with the platform's list for the current language in between; built
// on first use and kept until FreeType shuts down.
const dynamic_array<core::string>& GetFontFallbackList();
void CleanupFontFallbackList();
// Resets the texture of every loaded font, then drops the cached text generators.
void RebuildAllFontTextures();
// Drops the cached text generators; the text mesh cache fills it in when it starts.
typedef void (*RefreshTextMeshesFunction)();
void SetRefreshTextMeshesFunction(RefreshTextMeshesFunction function);
void RefreshTextMeshes();
} // namespace TextRendering
