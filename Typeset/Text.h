#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/Extents.h"
#include "Typeset/FontStyleStack.h"
#include "Typeset/MaterialReference.h"
#include "Typeset/VertexColorGradient.h"
#include "Typeset/WordWrapState.h"
#include "UI/Widgets/MaskableGraphic.h"
#include "VuruzEngine/CoreModule/Bounds.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/TagStack.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/Vector4.h"

struct Typeset_TYP_ColorGradient;
struct Typeset_TYP_FontAsset;
struct Typeset_TYP_SpriteAnimator;
struct Typeset_TYP_SpriteAsset;
struct Typeset_TYP_TextElement;
struct Typeset_TYP_TextInfo;

// Where the current input lives.
enum TextInputSources : int32_t
{
    kTextInputText = 0,         // the serialized text, as loaded
    kTextInputSetText = 1,      // the format buffer of SetText
    kTextInputSetCharArray = 2, // the character buffer, filled directly
    kTextInputString = 3,       // the text property
};

enum TYP_FontStyles : int32_t
{
    kFontStyleBold = 0x1,
    kFontStyleItalic = 0x2,
    kFontStyleUnderline = 0x4,
    kFontStyleLowerCase = 0x8,
    kFontStyleUpperCase = 0x10,
    kFontStyleSmallCaps = 0x20,
    kFontStyleStrikethrough = 0x40,
    kFontStyleSuperscript = 0x80,
    kFontStyleSubscript = 0x100,
    kFontStyleHighlight = 0x200,
};

enum TextOverflowModes : int32_t
{
    kOverflowSpill = 0,
    kOverflowEllipsis = 1,
    kOverflowMask = 2,
    kOverflowCut = 3,
    kOverflowScrollMask = 4,
    kOverflowPages = 5,
    kOverflowLinked = 6,
};

constexpr int32_t kTextAlignmentTopLeft = 257;
constexpr int32_t kTextTagStackSlots = 16;
constexpr int32_t kTextFormatBufferLength = 256;
constexpr int32_t kTextTagNameLength = 128;
constexpr int32_t kTextTagAttributeCount = 8;
constexpr int32_t kTextTagParameterCount = 16;

// Typeset.TYP_Text: the common base of the world-space and the canvas text. It holds every setting
// with its default, three change flags, and the buffers and layout state the parsing and layout
// passes share. Setters only store, flag and mark the component dirty; nothing is laid out there.
// Serialized settings are named "m_" + the property name. Main thread only.
struct Typeset_TYP_Text
{
    VuruzEngine_UI_MaskableGraphic base;

    // Serialized settings.
    ScriptingString* m_text;
    bool m_isRightToLeftText;
    Typeset_TYP_FontAsset* m_font;
    VuruzEngine_Material* m_fontSharedMaterial;
    ScriptingArray* m_fontSharedMaterials; // Material[]
    VuruzEngine_Material* m_fontMaterial;
    ScriptingArray* m_fontMaterials; // Material[]
    VuruzEngine_Color m_color;
    bool m_enableVertexGradient;
    Typeset_VertexColorGradient m_colorGradient;
    Typeset_TYP_ColorGradient* m_colorGradientPreset;
    Typeset_TYP_SpriteAsset* m_spriteAsset;
    bool m_tintAllSprites;
    bool m_overrideColorTags;
    VuruzEngine_Color32 m_faceColor;
    VuruzEngine_Color32 m_outlineColor;
    float m_outlineWidth;
    float m_fontSize;
    float m_fontSizeBase;
    int32_t m_fontWeight;
    bool m_enableAutoSizing;
    float m_fontSizeMin;
    float m_fontSizeMax;
    int32_t m_fontStyle;
    int32_t m_alignment;
    int32_t m_lineJustification; // older data: a 1..23 index, converted on load
    float m_characterSpacing;
    float m_wordSpacing;
    float m_lineSpacing;
    float m_lineSpacingAdjustment;
    float m_paragraphSpacing;
    float m_characterWidthAdjustment;
    bool m_enableWordWrapping;
    float m_wordWrappingRatios;
    int32_t m_overflowMode;
    Typeset_TYP_Text* m_linkedTextComponent;
    bool m_isLinkedTextComponent;
    bool m_enableKerning;
    bool m_extraPadding;
    bool m_richText;
    bool m_parseCtrlCharacters;
    bool m_isOverlay;
    bool m_isOrthographic;
    bool m_enableCulling;
    bool m_ignoreRectMaskCulling;
    int32_t m_horizontalMapping;
    int32_t m_verticalMapping;
    float m_mappingUvLineOffset;
    int32_t m_geometrySortingOrder;
    int32_t m_firstVisibleCharacter;
    int32_t m_maxVisibleCharacters;
    int32_t m_maxVisibleWords;
    int32_t m_maxVisibleLines;
    bool m_useMaxVisibleDescender;
    int32_t m_pageToDisplay;
    VuruzEngine_Vector4 m_margin; // left, top, right, bottom
    bool m_havePropertiesChanged;
    bool m_isUsingLegacyAnimationComponent;
    bool m_autoSizeTextContainer;
    bool m_isVolumetricText;
    bool m_isAlignmentEnumConverted;
    bool m_isWaitingOnResourceLoad;

    // Change tracking.
    bool m_isInputParsingRequired;
    bool m_isCalculateSizeRequired;
    int32_t m_inputSource;
    // The component's own (world-space and canvas text).
    bool m_isLayoutDirty;
    bool m_verticesAlreadyDirty;
    bool m_layoutAlreadyDirty;
    bool m_isMaterialDirty;
    bool m_checkPaddingRequired;
    bool m_isAwake;
    bool m_ignoreActiveState;

    // Read-only results.
    int32_t m_renderMode; // 255 draw, 0 lay out only
    float m_fontScale;
    int32_t m_firstOverflowCharacterIndex;
    bool m_isTextTruncated;
    bool m_isUsingBold;
    VuruzEngine_Mesh* m_mesh;
    Typeset_TYP_TextInfo* m_textInfo;
    ScriptingObject* m_spriteAnimator; // TYP_SpriteAnimator
    ScriptingObject* m_LayoutElement; // LayoutElement, looked up while none is cached
    float m_flexibleHeight;
    float m_flexibleWidth;
    float m_minWidth;
    float m_minHeight;
    float m_maxWidth;
    float m_maxHeight;
    float m_preferredWidth;
    float m_preferredHeight;
    float m_renderedWidth;
    float m_renderedHeight;
    int32_t m_layoutPriority;
    bool m_isPreferredWidthDirty;
    bool m_isPreferredHeightDirty;
    bool m_isCalculatingPreferredValues;
    int32_t m_recursiveCount;

    // Kept up to date by the component and the passes.
    float m_padding;
    float m_marginWidth;
    float m_marginHeight;
    float m_currentFontSizeAuto;  // the auto-size search's current size
    float m_maxFontSizeBound;     // upper and lower bounds of the search
    float m_minFontSizeBound;
    float m_charWidthAdjDelta;    // character-width compression, a fraction
    float m_lineSpacingDelta;     // line-spacing reduction
    bool m_isCharacterWrappingEnabled;
    int32_t m_totalCharacterCount;
    int32_t m_autoSizeIterationCount;
    Typeset_TYP_TextElement* m_cached_Underline_Glyph; // code 95
    Typeset_TYP_TextElement* m_cached_Ellipsis_Glyph;  // U+2026
    ScriptingArray* m_localCorners; // Vector3[4]

    // Input buffers.
    ScriptingArray* m_charBuffer;   // int[]: UTF-32 codes ending in 0, made on first use
    ScriptingArray* m_formatBuffer; // char[256] of SetText
    int32_t m_formatBufferLength;
    ScriptingArray* m_tagName;       // char[128]
    ScriptingArray* m_tagAttributes; // XML_TagAttribute[8]
    ScriptingArray* m_tagParameters; // float[16]
    ScriptingArray* m_roundingTable; // float[10]: 0.5 x 10^-d

    // Materials.
    ScriptingArray* m_materialReferences; // MaterialReference[32]
    ManagedDictionary<int32_t, int32_t>* m_materialReferenceIndexLookup;
    Typeset_TagStack<Typeset_MaterialReference> m_materialReferenceStack;
    int32_t m_currentMaterialIndex;
    VuruzEngine_Material* m_currentMaterial;
    Typeset_TYP_FontAsset* m_currentFontAsset;

    // Layout state: what the snapshot copies, then what it leaves.
    Typeset_TYP_SpriteAsset* m_currentSpriteAsset;
    int32_t m_spriteIndex;
    VuruzEngine_Color32 m_spriteColor;
    float m_currentFontSize;
    Typeset_TagStack<float> m_sizeStack;
    float m_fontScaleMultiplier;
    int32_t m_style;
    Typeset_TYP_FontStyleStack m_styleCounters;
    int32_t m_fontWeightInternal;
    Typeset_TagStack<int32_t> m_weightStack;
    int32_t m_lineJustificationCurrent;
    Typeset_TagStack<int32_t> m_justificationStack;
    float m_baselineOffset;
    Typeset_TagStack<float> m_baselineOffsetStack;
    VuruzEngine_Color32 m_fontColor32;
    VuruzEngine_Color32 m_markupColor;
    VuruzEngine_Color32 m_underlineColor;
    VuruzEngine_Color32 m_strikethroughColor;
    VuruzEngine_Color32 m_highlightColor;
    Typeset_TagStack<VuruzEngine_Color32> m_markupColorStack;
    Typeset_TagStack<VuruzEngine_Color32> m_underlineColorStack;
    Typeset_TagStack<VuruzEngine_Color32> m_strikethroughColorStack;
    Typeset_TagStack<VuruzEngine_Color32> m_highlightColorStack;
    Typeset_TYP_ColorGradient* m_gradientPreset;
    Typeset_TagStack<ScriptingObject*> m_gradientStack; // TYP_ColorGradient
    Typeset_TagStack<int32_t> m_styleStack;
    Typeset_TagStack<int32_t> m_actionStack;
    VuruzEngine_Matrix4x4 m_transformMatrix;
    bool m_isTransformMatrixSet;
    float m_tagCharacterSpacing;
    float m_tagMonoSpacing;
    float m_penPosition;
    float m_tagLineIndent;
    float m_tagIndent;
    Typeset_TagStack<float> m_indentStack;
    bool m_noParse;
    int32_t m_characterCount;
    int32_t m_firstCharacterOfLine;
    int32_t m_firstVisibleCharacterOfLine;
    int32_t m_lastCharacterOfLine;
    int32_t m_lastVisibleCharacterOfLine;
    int32_t m_lineNumber;
    int32_t m_lineVisibleCharacterCount;
    int32_t m_pageNumber;
    float m_maxLineAscender;
    float m_maxLineDescender;
    float m_startOfLineAscender;
    float m_lineOffset;
    float m_lineHeight; // -32767: unset
    float m_marginLeft;  // tag margins
    float m_marginRight;
    float m_width; // tag width, -1: no limit
    float m_maxAscender;
    float m_maxCapHeight;
    float m_maxDescender;
    Typeset_Extents m_meshExtents;
    bool m_isNewPage;
    bool m_isNonBreakingSpace;
    Typeset_WordWrapState m_SavedWordWrapState;
    Typeset_WordWrapState m_SavedLineState;
    int32_t m_textElementType;
    Typeset_TYP_TextElement* m_cached_TextElement;
    bool m_isSDFShader; // the current material draws a distance field
    // The tag parser's: set by the layout passes while they walk the buffer; the sprite tag's tint
    // (the vertex colour); the sprite asset of sprite tags when the text names none, found on first use.
    bool m_isParsingText;
    bool m_tintSprite;
    Typeset_TYP_SpriteAsset* m_defaultSpriteAsset;
};
struct Typeset_TYP_Text_StaticFields
{
    VuruzEngine_Color32 s_colorWhite;
    VuruzEngine_Vector2 k_LargePositiveVector2;
    VuruzEngine_Vector2 k_LargeNegativeVector2;
    float k_LargePositiveFloat;
    float k_LargeNegativeFloat;
    int32_t k_LargePositiveInt;
    int32_t k_LargeNegativeInt;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Text);
VO2ROD_MANAGED_TYPE(Typeset_TYP_Text*, "Typeset.TYP_Text", Typeset_TYP_Text);

// The components run this first in their constructors.
void TYP_Text_ctor(Typeset_TYP_Text* self);
Typeset_TYP_Text_StaticFields* TYP_Text_Statics();

#define TYP_TEXT_PROPERTY(name, CType, managed, compared, flags, hook)                                                 \
    CType TYP_Text_get_##name(Typeset_TYP_Text* self);                                                                \
    void TYP_Text_set_##name(Typeset_TYP_Text* self, CType value);
#include "Typeset/TextPropertyList.inc"

// Ordinal, null-safe comparison; the input source becomes the text property.
ScriptingString* TYP_Text_get_text(Typeset_TYP_Text* self);
void TYP_Text_set_text(Typeset_TYP_Text* self, ScriptingString* value);
// The same engine object (a destroyed one equals null) changes nothing.
Typeset_TYP_FontAsset* TYP_Text_get_font(Typeset_TYP_Text* self);
void TYP_Text_set_font(Typeset_TYP_Text* self, Typeset_TYP_FontAsset* value);
VuruzEngine_Material* TYP_Text_get_fontSharedMaterial(Typeset_TYP_Text* self);
void TYP_Text_set_fontSharedMaterial(Typeset_TYP_Text* self, VuruzEngine_Material* value);
ScriptingArray* TYP_Text_get_fontSharedMaterials(Typeset_TYP_Text* self);
void TYP_Text_set_fontSharedMaterials(Typeset_TYP_Text* self, ScriptingArray* value);
VuruzEngine_Material* TYP_Text_get_fontMaterial(Typeset_TYP_Text* self);
void TYP_Text_set_fontMaterial(Typeset_TYP_Text* self, VuruzEngine_Material* value);
ScriptingArray* TYP_Text_get_fontMaterials(Typeset_TYP_Text* self);
void TYP_Text_set_fontMaterials(Typeset_TYP_Text* self, ScriptingArray* value);
// Equal within the engine's colour tolerance (squared distance below 1e-10).
VuruzEngine_Color TYP_Text_get_color(Typeset_TYP_Text* self);
void TYP_Text_set_color(Typeset_TYP_Text* self, VuruzEngine_Color value);
float TYP_Text_get_alpha(Typeset_TYP_Text* self);
void TYP_Text_set_alpha(Typeset_TYP_Text* self, float value);
// With a shared material these read the material's property and keep it.
VuruzEngine_Color32 TYP_Text_get_faceColor(Typeset_TYP_Text* self);
void TYP_Text_set_faceColor(Typeset_TYP_Text* self, VuruzEngine_Color32 value);
VuruzEngine_Color32 TYP_Text_get_outlineColor(Typeset_TYP_Text* self);
void TYP_Text_set_outlineColor(Typeset_TYP_Text* self, VuruzEngine_Color32 value);
float TYP_Text_get_outlineWidth(Typeset_TYP_Text* self);
void TYP_Text_set_outlineWidth(Typeset_TYP_Text* self, float value);
float TYP_Text_get_fontSize(Typeset_TYP_Text* self);
void TYP_Text_set_fontSize(Typeset_TYP_Text* self, float value);
float TYP_Text_get_fontScale(Typeset_TYP_Text* self);
float TYP_Text_get_pixelsPerUnit(Typeset_TYP_Text* self);
bool TYP_Text_get_isTextOverflowing(Typeset_TYP_Text* self);
int32_t TYP_Text_get_firstOverflowCharacterIndex(Typeset_TYP_Text* self);
// Linking another text first releases the previous one (overflow mode, link, linked flag).
Typeset_TYP_Text* TYP_Text_get_linkedTextComponent(Typeset_TYP_Text* self);
void TYP_Text_set_linkedTextComponent(Typeset_TYP_Text* self, Typeset_TYP_Text* value);
bool TYP_Text_get_isLinkedTextComponent(Typeset_TYP_Text* self);
void TYP_Text_set_isLinkedTextComponent(Typeset_TYP_Text* self, bool value);
bool TYP_Text_get_isTextTruncated(Typeset_TYP_Text* self);
VuruzEngine_Vector4 TYP_Text_get_margin(Typeset_TYP_Text* self);
void TYP_Text_set_margin(Typeset_TYP_Text* self, VuruzEngine_Vector4 value);
Typeset_TYP_TextInfo* TYP_Text_get_textInfo(Typeset_TYP_Text* self);
bool TYP_Text_get_havePropertiesChanged(Typeset_TYP_Text* self);
void TYP_Text_set_havePropertiesChanged(Typeset_TYP_Text* self, bool value);
bool TYP_Text_get_isUsingBold(Typeset_TYP_Text* self);
bool TYP_Text_get_isUsingLegacyAnimationComponent(Typeset_TYP_Text* self);
void TYP_Text_set_isUsingLegacyAnimationComponent(Typeset_TYP_Text* self, bool value);
bool TYP_Text_get_autoSizeTextContainer(Typeset_TYP_Text* self);
void TYP_Text_set_autoSizeTextContainer(Typeset_TYP_Text* self, bool value);
VuruzEngine_Mesh* TYP_Text_get_mesh(Typeset_TYP_Text* self);
bool TYP_Text_get_isVolumetricText(Typeset_TYP_Text* self);
void TYP_Text_set_isVolumetricText(Typeset_TYP_Text* self, bool value);
// A new text takes the settings asset's defaults (the container size is the component's own); an
// older one has its alignment renumbered once.
void TYP_Text_ApplyDefaultSettings(Typeset_TYP_Text* self, VuruzEngine_Vector2 defaultContainerSize);
// The underline (code 95) and ellipsis (U+2026) glyphs of the font, null when missing.
void TYP_Text_CacheSpecialGlyphs(Typeset_TYP_Text* self, Typeset_TYP_FontAsset* font);
void TYP_Text_OnAfterDeserialize(Typeset_TYP_Text* self);
// The game object's layout element, looked up while none is cached; null without one.
ScriptingObject* TYP_Text_get_layoutElement(Typeset_TYP_Text* self);
// The game object's sprite animator, added when it has none; cached.
Typeset_TYP_SpriteAnimator* TYP_Text_get_spriteAnimator(Typeset_TYP_Text* self);
// A copy of the source with its keywords, named after it with " (Instance)".
VuruzEngine_Material* TYP_Text_CreateMaterialInstance(Typeset_TYP_Text* self, VuruzEngine_Material* source);
// The graphic's fade first, then the text's own (InternalCrossFadeColor, InternalCrossFadeAlpha).
void TYP_Text_CrossFadeColor(Typeset_TYP_Text* self, VuruzEngine_Color targetColor, float duration,
                             bool ignoreTimeScale, bool useAlpha);
void TYP_Text_CrossFadeAlpha(Typeset_TYP_Text* self, float alpha, float duration, bool ignoreTimeScale);
// Stores the text and regenerates at once without drawing; marks nothing dirty.
void TYP_Text_SetTextAndRegenerate(Typeset_TYP_Text* self, ScriptingString* text);
// The preset's four corners into colorGradient; a null preset changes nothing.
void TYP_Text_CopyColorGradient(Typeset_TYP_Text* self, Typeset_TYP_ColorGradient* gradient);
