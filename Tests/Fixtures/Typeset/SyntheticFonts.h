#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Typeset/FontAsset.h"
#include "VuruzEngine/CoreModule/Material.h"

// Font assets made in memory, with metrics simple enough to check layouts by hand: point size 10,
// ascender 8, descender -2, line height 12; every glyph 8 wide and 10 high (y offset 8), advance 10,
// on a 10-pixel grid of a 128 x 128 atlas; a bitmap material without padding. The engine objects
// made (shaders, textures, materials, assets) join `made` by instance id, for the caller to destroy.
// The tables are not built: the first search or ReadFontDefinition builds them.
constexpr float kSyntheticPointSize = 10.0f;
constexpr float kSyntheticAscender = 8.0f;
constexpr float kSyntheticDescender = -2.0f;
constexpr float kSyntheticLineHeight = 12.0f;
constexpr float kSyntheticGlyphWidth = 8.0f;
constexpr float kSyntheticAdvance = 10.0f;
// Printable ASCII, the space included.
extern const char16_t kSyntheticCharacters[];
// The fallback font's characters: Greek small alpha to omega and the euro sign, none of them ASCII.
extern const char16_t kSyntheticFallbackCharacters[];

Typeset_TYP_FontAsset* MakeSyntheticFont(const char* name, const std::u16string& characters, std::vector<int32_t>& made);
Typeset_TYP_FontAsset* MakeSyntheticFont(const char* name, std::vector<int32_t>& made);
Typeset_TYP_FontAsset* MakeSyntheticFallbackFont(std::vector<int32_t>& made);
// A material of a shader with exactly these properties (and a main texture).
VuruzEngine_Material* MakeTypesetTestMaterial(const char* name, const std::vector<TestShaderProperty>& properties,
                                              std::vector<int32_t>& made);
// A distance-field material: gradient scale, dilate, outline, weights, the three ratios and the
// optional effect properties, each with the given value (others 0).
struct DistanceFieldValues
{
    float gradientScale = 5.0f;
    float faceDilate = 0.0f;
    float outlineWidth = 0.0f;
    float outlineSoftness = 0.0f;
    bool withUnderlay = false;
    bool withGlow = false;
};
VuruzEngine_Material* MakeDistanceFieldTestMaterial(const DistanceFieldValues& values, std::vector<int32_t>& made);
// The engine object's instance id joins made.
void TrackTestObject(void* managedObject, std::vector<int32_t>& made);
// Destroys what the list names, newest first, and empties it.
void DestroyTestObjects(std::vector<int32_t>& made);
