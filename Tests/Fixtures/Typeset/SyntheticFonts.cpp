/*
 * Builds fonts, shaders, materials and atlas textures in memory and keeps their instance ids for
 * clean-up. MakeSyntheticFont puts a font together from face metrics, an atlas, a material that
 * shows it, and one glyph per character laid out in a grid. The makers add the ids of their engine
 * objects to the caller's list as they go, and DestroyTestObjects walks that list backwards. The
 * kerning table and fallback list start empty, for a test to fill.
 */
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Typeset/ShaderUtilities.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Texture2D.h"

// The position in the string decides the glyph's atlas cell, so reordering moves the glyph
// rectangles.
const char16_t kSyntheticCharacters[] =
    u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
const char16_t kSyntheticFallbackCharacters[] =
    u"\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03b9\u03ba\u03bb\u03bc\u03bd\u03be\u03bf\u03c0\u03c1\u03c2"
    u"\u03c3\u03c4\u03c5\u03c6\u03c7\u03c8\u03c9\u20ac";

namespace
{
constexpr int32_t kAtlasSize = 128;
// A glyph is 8 x 10, so it fills the cell's height and leaves two pixels beside it. Twelve cells
// fit across 128 pixels, so a font of up to 144 characters stays inside the atlas.
constexpr int32_t kCell = 10;

VuruzEngine_Object* AsObject(void* managed)
{
    return static_cast<VuruzEngine_Object*>(managed);
}

VuruzEngine_Texture2D* MakeAtlas(std::vector<int32_t>& made)
{
    // Native first: the managed constructor would ask the graphics device for the format.
    Texture2D& texture = *static_cast<Texture2D*>(
        Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    made.push_back(texture.GetInstanceID());
    texture.InitTexture(kAtlasSize, kAtlasSize, kTexFormatAlpha8, 0, 1, 1);
    return reinterpret_cast<VuruzEngine_Texture2D*>(GetOrCreateScriptingWrapper(&texture));
}

} // namespace

void TrackTestObject(void* managedObject, std::vector<int32_t>& made)
{
    made.push_back(EngineObject_GetInstanceID(AsObject(managedObject)));
}

void DestroyTestObjects(std::vector<int32_t>& made)
{
    // Newest first, so a material goes before the shader it was made from. The look-up by id skips
    // objects that a test has already destroyed.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (Object* object = InstanceIDToObjectMap::find(*it))
            DestroyObjectChecked(object, false);
    made.clear();
}

VuruzEngine_Material* MakeTypesetTestMaterial(const char* name, const std::vector<TestShaderProperty>& properties,
                                              std::vector<int32_t>& made)
{
    // A copy, since the caller's list is const; the main texture joins it so that a font's atlas
    // can be set on the material.
    std::vector<TestShaderProperty> all = properties;
    all.push_back({TYP_ShaderUtilities_PropertyName(kTYPShaderID_MainTex), SerializedProperty::kTexture, 0, 0, 0, 0});
    Shader& shader = MakePropertyTestShader(name, all);
    made.push_back(shader.GetInstanceID());
    auto* material = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    Material_ctor(material, reinterpret_cast<VuruzEngine_Shader*>(GetOrCreateScriptingWrapper(&shader)));
    EngineObject_set_name(AsObject(material), scripting_string_new(name));
    TrackTestObject(material, made);
    return material;
}

VuruzEngine_Material* MakeDistanceFieldTestMaterial(const DistanceFieldValues& values, std::vector<int32_t>& made)
{
    // position picks one of the text engine's own property names, so the shader and the text code
    // agree on the spelling.
    auto property = [](int32_t position, float value)
    { return TestShaderProperty{TYP_ShaderUtilities_PropertyName(position), SerializedProperty::kFloat, value, 0, 0, 0}; };
    std::vector<TestShaderProperty> properties = {
        property(kTYPShaderID_GradientScale, values.gradientScale),
        property(kTYPShaderID_FaceDilate, values.faceDilate),
        property(kTYPShaderID_OutlineWidth, values.outlineWidth),
        property(kTYPShaderID_OutlineSoftness, values.outlineSoftness),
        property(kTYPShaderID_WeightNormal, 0.0f),
        property(kTYPShaderID_WeightBold, 0.0f),
        property(kTYPShaderID_ScaleRatioA, 1.0f),
        property(kTYPShaderID_ScaleRatioB, 1.0f),
        property(kTYPShaderID_ScaleRatioC, 1.0f),
    };
    // Unless asked for, the effect properties are left out of the shader's list rather than put in
    // at 0, so a test can cover a material that lacks them.
    if (values.withUnderlay)
        for (int32_t position : {kTYPShaderID_UnderlayOffsetX, kTYPShaderID_UnderlayOffsetY, kTYPShaderID_UnderlayDilate,
                                 kTYPShaderID_UnderlaySoftness})
            properties.push_back(property(position, 0.0f));
    if (values.withGlow)
        for (int32_t position : {kTYPShaderID_GlowOffset, kTYPShaderID_GlowOuter})
            properties.push_back(property(position, 0.0f));
    return MakeTypesetTestMaterial("Synthetic SDF Material", properties, made);
}

Typeset_TYP_FontAsset* MakeSyntheticFont(const char* name, const std::u16string& characters, std::vector<int32_t>& made)
{
    Typeset_TYP_FontAsset* font = TYP_FontAsset_New();
    EngineObject_set_name(AsObject(font), scripting_string_new(name));
    TrackTestObject(font, made);
    Typeset_TYP_FaceMetrics* face = TYP_FaceMetrics_New();
    face->familyName = scripting_string_new(name);
    face->pointSize = kSyntheticPointSize;
    face->scale = 1.0f;
    face->lineHeight = kSyntheticLineHeight;
    face->ascender = kSyntheticAscender;
    face->descender = kSyntheticDescender;
    face->atlasWidth = static_cast<float>(kAtlasSize);
    face->atlasHeight = static_cast<float>(kAtlasSize);
    font->faceInfo = face;
    font->atlas = MakeAtlas(made);
    // Kept in a local so that the characters outlive the call below.
    const std::string materialName = std::string(name) + " Material";
    font->base.material = MakeTypesetTestMaterial(materialName.c_str(), {}, made);
    Material_SetTexture(font->base.material, TYP_ShaderUtilities_ID(kTYPShaderID_MainTex),
                        reinterpret_cast<VuruzEngine_Texture*>(font->atlas));
    font->glyphList = List_New<Typeset_TYP_FontGlyph*>(static_cast<int32_t>(characters.size()));
    const int32_t perRow = kAtlasSize / kCell;
    for (size_t i = 0; i < characters.size(); ++i)
    {
        Typeset_TYP_FontGlyph* glyph = TYP_FontGlyph_New();
        // One UTF-16 unit makes one glyph, so a character beyond the basic plane cannot be given:
        // each half of its pair would become a glyph of its own.
        glyph->base.id = characters[i];
        // Cells fill a row of 12, then the next row: in the default set 'A' has index 33, so
        // column 9 and row 2 give x 90 and y 20.
        glyph->base.x = static_cast<float>(static_cast<int32_t>(i) % perRow * kCell);
        glyph->base.y = static_cast<float>(static_cast<int32_t>(i) / perRow * kCell);
        glyph->base.width = kSyntheticGlyphWidth;
        // 8 - (-2) = 10; with the y offset of 8 the glyph spans exactly from ascender to
        // descender.
        glyph->base.height = kSyntheticAscender - kSyntheticDescender;
        // One unit on the left, 8 of glyph and one on the right make up the advance of 10.
        glyph->base.xOffset = 1.0f;
        glyph->base.yOffset = kSyntheticAscender;
        glyph->base.xAdvance = kSyntheticAdvance;
        glyph->base.scale = 1.0f;
        List_Add(font->glyphList, glyph);
    }
    face->characterCount = static_cast<int32_t>(characters.size());
    font->kerningTable = KerningTable_New();
    font->fallbackFontAssets = List_New<Typeset_TYP_FontAsset*>();
    return font;
}

Typeset_TYP_FontAsset* MakeSyntheticFont(const char* name, std::vector<int32_t>& made)
{
    return MakeSyntheticFont(name, kSyntheticCharacters, made);
}

Typeset_TYP_FontAsset* MakeSyntheticFallbackFont(std::vector<int32_t>& made)
{
    return MakeSyntheticFont("Synthetic Fallback", kSyntheticFallbackCharacters, made);
}
