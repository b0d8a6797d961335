/*
 * Declares the data exchanged with the engine's text layout and the generator object that caches
 * it. A caller fills a VuruzEngine_TextGenerationSettings, passes it with a string to one of the
 * populate functions, then reads vertices, characters, lines or extents from the same generator.
 * The vertex, character and line records are copied by the engine as raw memory, so their member
 * order and sizes are fixed.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/Vector4.h"
#include "VuruzEngine/TextRenderingModule/Font.h"

// The records the engine fills element by element.
struct VuruzEngine_UIVertex
{
    VuruzEngine_Vector3 position;
    VuruzEngine_Vector3 normal;
    VuruzEngine_Vector4 tangent;
    VuruzEngine_Color32 color;
    // Four uv sets of 8 bytes each, 32 of the record's 76 bytes.
    VuruzEngine_Vector2 uv0, uv1, uv2, uv3;
};
// Set once by the class constructor; generated vertices start as a copy of simpleVert.
struct VuruzEngine_UIVertex_StaticFields
{
    VuruzEngine_Color32 s_DefaultColor;
    VuruzEngine_Vector4 s_DefaultTangent;
    // Built from the two defaults above, so it is filled last.
    VuruzEngine_UIVertex simpleVert;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UIVertex);
// Position 0, normal (0, 0, -1), tangent (1, 0, 0, -1), opaque white, all uvs 0.
VuruzEngine_UIVertex UIVertex_get_simpleVert();
struct VuruzEngine_UICharInfo
{
    VuruzEngine_Vector2 cursorPos;
    float charWidth;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UICharInfo);
struct VuruzEngine_UILineInfo
{
    int32_t startCharIdx;
    int32_t height;
    float topY;
    float leading;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UILineInfo);
// Ties each C++ record to its managed name, the same name the generator's List`1 fields use.
VO2ROD_MANAGED_TYPE(VuruzEngine_UIVertex, "VuruzEngine.UIVertex", VuruzEngine_UIVertex);
VO2ROD_MANAGED_TYPE(VuruzEngine_UICharInfo, "VuruzEngine.UICharInfo", VuruzEngine_UICharInfo);
VO2ROD_MANAGED_TYPE(VuruzEngine_UILineInfo, "VuruzEngine.UILineInfo", VuruzEngine_UILineInfo);

// VuruzEngine.TextGenerationSettings: everything a layout depends on besides the text.
struct VuruzEngine_TextGenerationSettings
{
    // May be null: populating then gives kTextGenerationErrorNoFont without asking the engine for
    // a layout.
    VuruzEngine_Font* font;
    VuruzEngine_Color color;
    // 0 means no size override. Any other value is reset to 0, with a warning, when the font is
    // not dynamic.
    int32_t fontSize;
    float lineSpacing;
    bool richText;
    float scaleFactor;
    // Treated like fontSize: nonzero is an override that needs a dynamic font.
    int32_t fontStyle;
    int32_t textAnchor;
    bool alignByGeometry;
    // Switched off before generation when the font is not dynamic.
    bool resizeTextForBestFit;
    int32_t resizeTextMinSize;
    int32_t resizeTextMaxSize;
    // Forced on by the preferred width and height calls, which read the extents afterwards.
    bool updateBounds;
    int32_t verticalOverflow;
    int32_t horizontalOverflow;
    VuruzEngine_Vector2 generationExtents;
    VuruzEngine_Vector2 pivot;
    bool generateOutOfBounds;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_TextGenerationSettings);

// generateOutOfBounds takes no part: a layout that differs only there is served from the cache.
bool TextGenerationSettings_Equals(VuruzEngine_TextGenerationSettings* self, VuruzEngine_TextGenerationSettings other);

// Bit values that can be combined: 3 means both the size and the style override were refused. Test
// single errors with a mask and success by comparing with 0.
enum VuruzEngine_TextGenerationError : int32_t
{
    kTextGenerationErrorNone = 0,
    kTextGenerationErrorCustomSizeOnNonDynamicFont = 1,
    kTextGenerationErrorCustomStyleOnNonDynamicFont = 2,
    kTextGenerationErrorNoFont = 4
};

// VuruzEngine.TextGenerator: a native text generator and the result of its last population, which
// an unchanged text and equal settings reuse without calling the engine.
struct VuruzEngine_TextGenerator
{
    ScriptingObject header;
    // Native generator owned by this object; 0 once disposed.
    intptr_t m_Ptr;
    // Reference to the last text, not a copy. Managed strings are immutable, so it still holds
    // what was laid out.
    ScriptingString* m_LastString;
    // The settings as the caller passed them, before unsupported overrides are removed.
    VuruzEngine_TextGenerationSettings m_LastSettings;
    // False until the first population and after Invalidate; while false, the cached result is not
    // used.
    bool m_HasGenerated;
    // Error code of the last population, 0 for success.
    int32_t m_LastValid;
    // The three lists are created once by the constructor and refilled in place, so the pointers
    // handed out by the getters stay the same.
    ManagedList<VuruzEngine_UIVertex>* m_Verts;
    ManagedList<VuruzEngine_UICharInfo>* m_Characters;
    ManagedList<VuruzEngine_UILineInfo>* m_Lines;
    // Each flag says that its list matches the current layout; a new population clears all three.
    bool m_CachedVerts;
    bool m_CachedCharacters;
    bool m_CachedLines;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_TextGenerator);

void TextGenerator_ctor(VuruzEngine_TextGenerator* self);
// initialCapacity is in characters and merely sizes the lists up front.
void TextGenerator_ctor(VuruzEngine_TextGenerator* self, int32_t initialCapacity);
void TextGenerator_Finalize(VuruzEngine_TextGenerator* self);
void TextGenerator_Dispose(VuruzEngine_TextGenerator* self);
void TextGenerator_Invalidate(VuruzEngine_TextGenerator* self);
void TextGenerator_GetCharacters(VuruzEngine_TextGenerator* self, ManagedList<VuruzEngine_UICharInfo>* characters);
void TextGenerator_GetLines(VuruzEngine_TextGenerator* self, ManagedList<VuruzEngine_UILineInfo>* lines);
void TextGenerator_GetVertices(VuruzEngine_TextGenerator* self, ManagedList<VuruzEngine_UIVertex>* vertices);
// Measuring replaces the cached layout, so populate again before reading vertices meant for
// drawing.
float TextGenerator_GetPreferredWidth(VuruzEngine_TextGenerator* self, ScriptingString* text,
                                      VuruzEngine_TextGenerationSettings settings);
float TextGenerator_GetPreferredHeight(VuruzEngine_TextGenerator* self, ScriptingString* text,
                                       VuruzEngine_TextGenerationSettings settings);
// context is the object attached to the logged errors; it has no effect on the layout.
bool TextGenerator_PopulateWithErrors(VuruzEngine_TextGenerator* self, ScriptingString* text,
                                      VuruzEngine_TextGenerationSettings settings, ScriptingObject* context);
bool TextGenerator_Populate(VuruzEngine_TextGenerator* self, ScriptingString* text,
                            VuruzEngine_TextGenerationSettings settings);
int32_t TextGenerator_PopulateWithError(VuruzEngine_TextGenerator* self, ScriptingString* text,
                                        VuruzEngine_TextGenerationSettings settings);
ManagedList<VuruzEngine_UIVertex>* TextGenerator_get_verts(VuruzEngine_TextGenerator* self);
ManagedList<VuruzEngine_UICharInfo>* TextGenerator_get_characters(VuruzEngine_TextGenerator* self);
ManagedList<VuruzEngine_UILineInfo>* TextGenerator_get_lines(VuruzEngine_TextGenerator* self);
VuruzEngine_Rect TextGenerator_get_rectExtents(VuruzEngine_TextGenerator* self);
int32_t TextGenerator_get_characterCount(VuruzEngine_TextGenerator* self);
int32_t TextGenerator_get_lineCount(VuruzEngine_TextGenerator* self);
int32_t TextGenerator_get_characterCountVisible(VuruzEngine_TextGenerator* self);
