/*
 * Defines the record that keeps what is known of one laid-out text element: its source assets, its
 * material, its place in the text, its corner geometry and its colours. The closing macros make it
 * known to the scripting side under its managed name.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/TextVertex.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// Forward declarations are enough here because the record holds these types by pointer.
struct Typeset_TYP_TextElement;
struct Typeset_TYP_FontAsset;
struct Typeset_TYP_SpriteAsset;

// The fixed int32_t base gives the enum the same width as the elementType member.
enum TYP_TextElementType : int32_t
{
    kTextElementCharacter = 0,
    kTextElementSprite = 1,
};

// Typeset.TYP_CharacterInfo: one laid-out element (glyph or sprite) of a text, in local space.
struct Typeset_TYP_CharacterInfo
{
    // Sprite 5 is stored as 0xE005. The 16 bits leave room for sprite indices up to 0x1FFF, which
    // gives 0xFFFF.
    uint16_t character; // 0xE000 + index for a sprite
    int32_t index;      // position in the character buffer
    int32_t elementType;
    Typeset_TYP_TextElement* textElement;
    Typeset_TYP_FontAsset* fontAsset;
    Typeset_TYP_SpriteAsset* spriteAsset;
    int32_t spriteIndex;
    VuruzEngine_Material* material;
    int32_t materialReferenceIndex;
    bool isUsingAlternateTypeface;
    float pointSize;
    int32_t lineNumber;
    int32_t pageNumber;
    int32_t vertexIndex;
    Typeset_TYP_Vertex vertex_TL;
    Typeset_TYP_Vertex vertex_BL;
    Typeset_TYP_Vertex vertex_TR;
    Typeset_TYP_Vertex vertex_BR;
    VuruzEngine_Vector3 topLeft;
    VuruzEngine_Vector3 bottomLeft;
    VuruzEngine_Vector3 topRight;
    VuruzEngine_Vector3 bottomRight;
    float origin;
    float ascender;
    float baseLine;
    float descender;
    float xAdvance;
    float aspectRatio;
    float scale;
    VuruzEngine_Color32 color;
    VuruzEngine_Color32 underlineColor;
    VuruzEngine_Color32 strikethroughColor;
    VuruzEngine_Color32 highlightColor;
    int32_t style;
    bool isVisible;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_CharacterInfo);
VO2ROD_MANAGED_TYPE(Typeset_TYP_CharacterInfo, "Typeset.TYP_CharacterInfo", Typeset_TYP_CharacterInfo);
