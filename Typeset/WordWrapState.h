/*
 * Holds the layout state that has to be put back when a line is broken at an earlier place:
 * counters, line metrics, pen position, style, colours, tag stacks and current assets. It is plain
 * data without methods, saved and restored by assignment. Numbers, colours and line data are
 * separate after a copy, while pointers still lead to the same objects.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/Extents.h"
#include "Typeset/FontStyleStack.h"
#include "Typeset/LineInfo.h"
#include "Typeset/MaterialReference.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/TagStack.h"

// Declared by name only, since the struct holds just pointers to them.
struct Typeset_TYP_FontAsset;
struct Typeset_TYP_SpriteAsset;

// Typeset.WordWrapState: a copy of the layout state at a place where a line may break. The stacks
// are copied as values, so they share their item arrays with the live ones.
struct Typeset_WordWrapState
{
    int32_t codeIndex;
    int32_t characterCount;
    int32_t lineVisibleCharacterCount;
    int32_t linkCount;
    int32_t firstCharacterOfLine;
    int32_t firstVisibleCharacterOfLine;
    int32_t lastVisibleCharacterOfLine;
    int32_t lineNumber;
    float maxCapHeight;
    float maxAscender;
    float maxDescender;
    float maxLineAscender;
    float maxLineDescender;
    float previousLineAscender;
    float penPosition;
    float preferredWidth;
    float preferredHeight;
    int32_t style;
    float fontScale;
    float fontScaleMultiplier;
    float currentFontSize;
    float baselineOffset;
    float lineOffset;
    // Held by value, so later changes to the live line leave this copy as it was.
    Typeset_TYP_LineInfo lineInfo;
    VuruzEngine_Color32 markupColor;
    VuruzEngine_Color32 underlineColor;
    VuruzEngine_Color32 strikethroughColor;
    VuruzEngine_Color32 highlightColor;
    Typeset_TYP_FontStyleStack styleCounters;
    // Because the item arrays are shared, an item overwritten through the live stack changes here
    // too.
    Typeset_TagStack<VuruzEngine_Color32> markupColorStack;
    Typeset_TagStack<VuruzEngine_Color32> underlineColorStack;
    Typeset_TagStack<VuruzEngine_Color32> strikethroughColorStack;
    Typeset_TagStack<VuruzEngine_Color32> highlightColorStack;
    Typeset_TagStack<ScriptingObject*> gradientStack; // TYP_ColorGradient
    Typeset_TagStack<float> sizeStack;
    Typeset_TagStack<float> indentStack;
    Typeset_TagStack<int32_t> weightStack;
    Typeset_TagStack<int32_t> styleStack;
    Typeset_TagStack<float> baselineOffsetStack;
    Typeset_TagStack<int32_t> actionStack;
    Typeset_TagStack<Typeset_MaterialReference> materialReferenceStack;
    Typeset_TagStack<int32_t> justificationStack;
    // The asset and material pointers select what is current; restoring them does not undo changes
    // made to the objects themselves.
    Typeset_TYP_FontAsset* currentFontAsset;
    Typeset_TYP_SpriteAsset* currentSpriteAsset;
    VuruzEngine_Material* currentMaterial;
    int32_t currentMaterialIndex;
    Typeset_Extents meshExtents;
    bool noParse;
    bool nonBreaking;
};
