#pragma once
#include <cstdint>
#include "Modules/IMGUI/GUIStyleState.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/CoreString.h"

class GUIState;
class Object;
class Texture;
namespace TextRendering
{
class Font;
class TextMeshGenerator;
}
struct GUIContent;
struct GUIStyleDrawFlags;

// Where the image and the text of a content go inside the content rectangle.
struct GUIContentPlacement
{
    Rectf image = {0.0f, 0.0f, 0.0f, 0.0f};
    Rectf text = {0.0f, 0.0f, 0.0f, 0.0f};
    Vector2f total = Vector2f(0.0f, 0.0f);
};

// The native side of a GUI style: the record the scripting calls read and write, and the drawing and
// measuring every control goes through. Main thread only.
class GUIStyle
{
public:
    static constexpr int kStateCount = 8;
    static constexpr int kOffsetCount = 4;
    enum StateIndex
    {
        kNormal, kHover, kActive, kFocused, kOnNormal, kOnHover, kOnActive, kOnFocused
    };
    enum OffsetIndex
    {
        kBorder, kMargin, kPadding, kOverflow
    };
    enum ImagePosition
    {
        kImageLeft, kImageAbove, kImageOnly, kTextOnly
    };

    GUIStyle();

    // Defined in GUIStyleTransfer.h; the field names are the stored format of style fields.
    static const char* GetTypeString() { return "GUIStyle"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Which of the eight looks a control shows; a look without a background is never chosen.
    int32_t SelectState(const GUIState& state, bool hover, bool active, bool on, bool keyboardFocus) const;
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyleDrawFlags& flags) const;
    void DrawWithControlID(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t controlID,
                           bool on) const;
    // Image and text of the given sizes laid out in the content rectangle.
    GUIContentPlacement PlaceContent(const Rectf& contentRect, Vector2f imageSize, Vector2f textSize) const;

    // The style's own font, else the default font, else the built-in GUI font; null without any.
    TextRendering::Font* GetFont() const;
    // Null restores the built-in font as the default.
    static void SetDefaultFont(Object* font);
    // The font's line spacing at the style's size; 0 without a font.
    float GetLineHeight() const;
    Vector2f CalcSize(const GUIContent& content) const { return CalcSizeWithConstraints(content, Vector2f(0, 0)); }
    // A maximum of 0 or less leaves that axis free.
    Vector2f CalcSizeWithConstraints(const GUIContent& content, const Vector2f& maxSize) const;
    float CalcHeight(const GUIContent& content, float width) const;
    void CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const;

    // Without the text engine there is no layout: positions are (0, 0) and indices 0.
    Vector2f GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int32_t index) const;
    int32_t GetCursorStringIndex(const Rectf& rect, const GUIContent& content, const Vector2f& point) const;
    void DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t index,
                    const ColorRGBAf& color) const;
    void DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content,
                               const GUIStyleDrawFlags& flags, bool composition, int32_t first, int32_t last,
                               const ColorRGBAf& caretColor, const ColorRGBAf& selectionColor) const;

    const RectOffset& GetPadding() const { return m_Offsets[kPadding]; }

    core::string m_Name;
    // normal, hover, active, focused, then the same four for the "on" look.
    GUIStyleState m_States[kStateCount];
    // border, margin, padding, overflow.
    RectOffset m_Offsets[kOffsetCount];
    int32_t m_Font = 0; // instance id
    int32_t m_Alignment = 0;
    uint8_t m_WordWrap = 0;
    uint8_t m_RichText = 1;
    int32_t m_TextClipping = 0;
    int32_t m_ImagePosition = 0;
    Vector2f m_ContentOffset = Vector2f(0.0f, 0.0f);
    Vector2f m_ClipOffset = Vector2f(0.0f, 0.0f);
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    uint8_t m_StretchWidth = 1;
    uint8_t m_StretchHeight = 0;

private:
    Rectf DrawRect(const Rectf& rect) const;
    // The cached layout of the content's text for the rectangle; null without text, font or text engine.
    TextRendering::TextMeshGenerator* GetTextLayout(const Rectf& rect, const GUIContent& content,
                                                    const ColorRGBAf& color, bool wrap, float scale) const;
    // Measuring and the cursor lay out with the normal look's colour, so they share the draw's layout.
    TextRendering::TextMeshGenerator* GetMeasuringLayout(const Rectf& rect, const GUIContent& content) const;
    void DrawText(const Rectf& textRect, const TextRendering::TextMeshGenerator& layout) const;
    // The content rectangle the caret, selection and underline are cut to; sets the clip matrix for it.
    Rectf BeginTextMarks(GUIState& state, const Rectf& rect, bool offsetFirst) const;
    void EndTextMarks(GUIState& state) const;
    void DrawSelection(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t a, int32_t b,
                       const ColorRGBAf& caretColor, const ColorRGBAf& selectionColor) const;
    void DrawCompositionUnderline(GUIState& state, const Rectf& rect, const GUIContent& content,
                                  const GUIStyleState& look, int32_t a, int32_t b) const;
    void DrawBackground(GUIState& state, const Rectf& rect, const GUIStyleState& look) const;
    void DrawContent(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyleState& look) const;
};

// The live texture behind an instance id, null when it no longer resolves.
Texture* ResolveGUITexture(int32_t instanceID);
// a := a ∩ b, empty sizes as 0.
void RectIntersect(Rectf& a, const Rectf& b);
