/*
 * Draws and measures controls in one GUI style: background, image, text, caret, selection and
 * composition underline. Draw picks a look with SelectState, snaps the rectangle and passes both
 * to DrawBackground and DrawContent; the latter gets a text layout, places image and text with
 * PlaceContent and draws them under a clip rectangle. Cursor queries use GetMeasuringLayout, which
 * wraps and scales the text as drawing does. The clip matrix is shared by all GUI drawing, so a
 * method that narrows it sets it back to the visible rectangle before it returns.
 */
#include "Modules/IMGUI/GUIStyle.h"
#include <algorithm>
#include <cmath>
#include "Modules/IMGUI/GUIContent.h"
#include "Modules/IMGUI/GUIResources.h"
#include "Modules/IMGUI/GUIState.h"
#include "Modules/TextRendering/Public/Font.h"
#include "Modules/TextRendering/Public/ITextRendering.h"
#include "Modules/TextRendering/Public/TextMeshGenerator.h"
#include "Modules/TextRendering/Public/TextMeshGeneratorCache.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/IIMGUI.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Utilities/UTF8.h"

namespace
{
// An instance id; 0 means that no default font was set and GetFont goes on to the built-in one.
int32_t s_DefaultFont = 0;
// Limits the size GetLineHeight calculates with.
constexpr int32_t kMaxFontSize = 500;

TextRendering::Font* ResolveFont(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    return object != nullptr && object->Is<TextRendering::Font>() ? static_cast<TextRendering::Font*>(object) : nullptr;
}

float Clamp01(float value)
{
    return std::min(std::max(value, 0.0f), 1.0f);
}

// The text engine's fixed layout parameters for GUI text: tab size, line spacing and the frames an
// unused layout stays cached.
constexpr float kGUITabSize = 16.0f;
constexpr float kGUILineSpacing = 1.0f;
constexpr int32_t kGUILayoutFramesToKeep = 5;
// Horizontal alignment taken from the anchor's column.
constexpr int32_t kAlignmentFromAnchor = 3;


// The GUI runs on the main thread only, so one buffer serves every layout request without allocating.
const std::u16string& ToUTF16Scratch(const core::string& text)
{
    // The next call overwrites the text, so a caller has to finish with the returned reference
    // before it converts another string.
    static std::u16string units;
    // UTF-8 never turns into more UTF-16 units than it has bytes, so the byte count is enough
    // room. The second resize cuts the buffer to what was written: a two-byte letter leaves one
    // unit.
    units.resize(text.size());
    size_t count = 0;
    if (!text.empty())
        ConvertUTF8toUTF16(text.data(), text.size(), reinterpret_cast<uint16_t*>(&units[0]), count);
    units.resize(count);
    return units;
}

// Rounds to the nearest multiple of 1/scale, with exact halves going down because of the 0.48: at
// scale 1, 10.5 gives 10 and 10.6 gives 11. At scale 2, 10.3 gives 10.5.
float SnapToGrid(float value, float scale)
{
    return std::floor(value * scale + 0.48f) / scale;
}

// Physical pixels per GUI unit, with the clip's own scale included; 1 while there is no state.
float CurrentTextScale()
{
    const GUIState* state = GetGUIState();
    return state != nullptr ? state->m_PixelsPerPoint * state->m_CanvasGUIState.m_GUIClipState.GetScale() : 1.0f;
}

// Halves go up below zero too: 2.5 gives 3 and -2.5 gives -2.
float RoundHalfUp(float value)
{
    return std::floor(value + 0.5f);
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

Rectf Aligned(const Rectf& rect)
{
    Rectf pixels;
    return SnapGUIRect(rect, pixels);
}

// The size is not clamped: a width of 10 with 6 taken off on either side comes out as -2.
Rectf Inset(const Rectf& rect, const RectOffset& offset)
{
    return Rectf{rect.x + offset.left, rect.y + offset.top, rect.width - offset.left - offset.right,
                 rect.height - offset.top - offset.bottom};
}

// The right and bottom edges are outside, so a point on the border of two adjoining rectangles
// belongs to one of them only.
bool Contains(const Rectf& rect, float x, float y)
{
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

bool HasBackground(const GUIStyleState& look)
{
    return ResolveGUITexture(look.background) != nullptr;
}

// A missing image and one the style ignores both give 0 x 0, so callers need only test the size.
Vector2f ImageSize(const GUIContent& content, int32_t imagePosition)
{
    if (imagePosition == GUIStyle::kTextOnly)
        return Vector2f(0.0f, 0.0f);
    Texture* image = ResolveGUITexture(content.image);
    return image != nullptr ? Vector2f(static_cast<float>(image->GetDataWidth()), static_cast<float>(image->GetDataHeight()))
                            : Vector2f(0.0f, 0.0f);
}
} // namespace

// Returns null when there is nothing to lay out: empty text, no text engine, no font, or a
// wrapping request of an image-only style. The engine caches the layout, so callers use it at once
// and don't free it. The rectangle is the unpadded one, since the padding is taken off here.
TextRendering::TextMeshGenerator* GUIStyle::GetTextLayout(const Rectf& rect, const GUIContent& content,
                                                          const ColorRGBAf& color, bool wrap, float scale) const
{
    if (content.text.empty())
        return nullptr;
    TextRendering::ITextRendering* engine = GetTextRenderingModule();
    TextRendering::Font* font = GetFont();
    if (engine == nullptr || font == nullptr)
        return nullptr;
    // Stays 0 when the caller or the style doesn't wrap.
    float wrapWidth = 0.0f;
    if (wrap && m_WordWrap != 0)
    {
        if (m_ImagePosition == kImageOnly)
            return nullptr;
        const Rectf padded = Inset(rect, GetPadding());
        const float x = SnapToGrid(padded.x, scale);
        // Snaps both edges and takes the difference, so the wrap width agrees with a rectangle on
        // the pixel grid. At scale 1, x 10.6 and width 50.2 give edges 11 and 61, so the text
        // wraps at 50.
        wrapWidth = SnapToGrid(x + padded.width, scale) - x;
        const float y = SnapToGrid(padded.y, scale);
        const float height = SnapToGrid(y + padded.height, scale) - y;
        const Vector2f image = m_ImagePosition == kImageLeft ? ImageSize(content, m_ImagePosition) : Vector2f(0, 0);
        // An image at the left takes its fitted width away from the text. With 100 x 20 to fill, a
        // 40 x 40 image is scaled by 0.5 to a width of 20, which leaves 80 for the text.
        if (image.x > 0.0f)
            wrapWidth -= std::floor(image.x * Clamp01(std::min(wrapWidth / image.x, height / image.y)) + 0.5f);
    }
    const std::u16string& text = ToUTF16Scratch(content.text);
    return engine->GetGenerator(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size()), font,
                                m_Alignment, kAlignmentFromAnchor, m_RichText != 0, true, ColorRGBA32(color), m_FontSize,
                                wrapWidth, kGUITabSize, kGUILineSpacing, scale, static_cast<uint32_t>(m_FontStyle),
                                kGUILayoutFramesToKeep);
}

// A layout request includes a colour, so this one is tinted, and halved in alpha when disabled, in
// the way DrawContent does it. It takes the normal look, as measuring doesn't know which look will
// be drawn.
TextRendering::TextMeshGenerator* GUIStyle::GetMeasuringLayout(const Rectf& rect, const GUIContent& content) const
{
    ColorRGBAf color = m_States[kNormal].textColor;
    if (const GUIState* state = GetGUIState())
    {
        color = Multiply(Multiply(color, state->m_Color), state->m_ContentColor);
        if (state->m_Enabled == 0)
            color.a *= 0.5f;
    }
    return GetTextLayout(rect, content, color, true, CurrentTextScale());
}

// Draws the layout by moving the view matrix to its anchor, then running each pass of the text
// material. Without the material nothing is drawn.
void GUIStyle::DrawText(const Rectf& textRect, const TextRendering::TextMeshGenerator& layout) const
{
    Material* material = GetGUITextMaterial();
    if (material == nullptr)
        return;
    static const FastPropertyName colorName("_Color");
    static const FastPropertyName mainTexName("_MainTex");
    material->BuildProperties();
    // Comes before the setters so that they write to this material's own data and not to data
    // shared with others.
    material->UnshareMaterialData();
    // The colour is in the vertices; the material only brings the glyph texture.
    material->SetColor(colorName, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    if (TextRendering::Font* font = GetFont())
    {
        // The glyph texture is looked up by id on each draw; if it doesn't resolve, the material
        // keeps the texture it had.
        Object* texture = InstanceIDToObject(font->GetTextureInstanceID());
        if (texture != nullptr && texture->Is<Texture>())
            material->SetTexture(mainTexName, static_cast<Texture*>(texture));
    }
    GfxDevice& device = GetGfxDevice();
    // The matrices are saved because the text replaces the view; without the restore at the end,
    // later GUI drawing would be shifted by the text's anchor.
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f world = device.GetWorldMatrix();
    Vector2f pixel;
    // Snapping the anchor, and not each glyph, puts the text on the pixel grid while the spacing
    // inside the layout stays as it is.
    const Vector2f anchor = SnapGUIPoint(TextRendering::GetContentAnchorPosition(layout, textRect), pixel);
    Matrix4x4f placed;
    placed.SetTranslate(Vector3f(anchor.x, anchor.y, 0.0f));
    device.SetViewMatrix(placed);
    const Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    ShaderPassContext& context = GetDefaultPassContext();
    // A pass whose SetPass returns all ones is skipped, since there is no state to draw it with.
    for (int32_t pass = 0; pass < material->GetPassCount(); ++pass)
        if (material->SetPass(pass, context, subShader, 0) != static_cast<uint32_t>(-1))
            layout.RenderPart(device, 0);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

GUIStyle::GUIStyle()
{
    for (RectOffset& offset : m_Offsets)
        offset = RectOffset{0, 0, 0, 0};
}

// An id of 0, an id that resolves to nothing and an object that isn't a texture all count as no
// image.
Texture* ResolveGUITexture(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    return object != nullptr && object->Is<Texture>() ? static_cast<Texture*>(object) : nullptr;
}

// Writes the common part into the first rectangle. If the two don't meet, the size becomes 0 and
// never negative: x from 0 to 10 cut with 20 to 30 gives x 20 and width 0.
void RectIntersect(Rectf& a, const Rectf& b)
{
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    // Both sizes still need the old position, so x and y are assigned last.
    a.width = std::max(0.0f, std::min(a.x + a.width, b.x + b.width) - x);
    a.height = std::max(0.0f, std::min(a.y + a.height, b.y + b.height) - y);
    a.x = x;
    a.y = y;
}

// Chooses among the looks that have a background, with later tests overruling earlier ones: hover,
// then keyboard focus, then active. The on looks must be in the same order as the off looks,
// because one base index shifts between the two groups.
int32_t GUIStyle::SelectState(const GUIState& state, bool hover, bool active, bool on, bool keyboardFocus) const
{
    const int32_t base = on ? kOnNormal : kNormal;
    int32_t chosen = -1;
    if (hover && HasBackground(m_States[base + kHover]))
        chosen = base + kHover;
    if (keyboardFocus)
    {
        // Focus without a background of its own borrows the hover look, even when the mouse is
        // elsewhere.
        if (HasBackground(m_States[base + kFocused]))
            chosen = base + kFocused;
        else if (HasBackground(m_States[base + kHover]))
            chosen = base + kHover;
    }
    // A pressed control looks pressed only while it is hovered too.
    if (hover && active && HasBackground(m_States[base + kActive]))
        chosen = base + kActive;
    // A disabled GUI discards the choice and falls through to the normal looks.
    int32_t result = state.m_Enabled != 0 ? chosen : -1;
    // An on control without a usable look tries on-normal first and then plain normal. If no on
    // look has a background, the text colour therefore comes from the plain normal look as well.
    if (on && (result < 0 || !HasBackground(m_States[result])))
        result = kOnNormal;
    if (result < 0 || !HasBackground(m_States[result]))
        result = kNormal;
    return result;
}

// A fixed size of 0 means not fixed. The top left corner stays where it is, whichever sizes are
// replaced.
Rectf GUIStyle::DrawRect(const Rectf& rect) const
{
    Rectf r = rect;
    if (m_FixedWidth != 0.0f)
        r.width = m_FixedWidth;
    if (m_FixedHeight != 0.0f)
        r.height = m_FixedHeight;
    return Aligned(r);
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyleDrawFlags& flags) const
{
    const Rectf r = DrawRect(rect);
    // The shared flag can switch hover off for all controls at once, whatever the caller passes.
    const bool hover = flags.isHover && state.GetShared().m_HoverAllowed != 0;
    const GUIStyleState& look = m_States[SelectState(state, hover, flags.isActive, flags.on, flags.hasKeyboardFocus)];
    DrawBackground(state, r, look);
    DrawContent(state, r, content, look);
}

// Works out the draw flags from the mouse, the hot control and the keyboard control, and leaves
// the control's tooltip in the state.
void GUIStyle::DrawWithControlID(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t controlID,
                                 bool on) const
{
    const GUIEvent* event = state.GetEvent();
    const bool inside = event != nullptr && Contains(rect, event->m_MousePosition[0], event->m_MousePosition[1]);
    const int32_t hot = state.GetHotControl();
    bool hover = false;
    bool mouseOver = false;
    if (inside && state.m_CanvasGUIState.m_GUIClipState.IsMouseInside())
    {
        // Recorded even while another control is hot, so the state knows that the mouse is over
        // GUI content.
        state.m_CanvasGUIState.m_IsMouseUsed = 1;
        // While another control holds the mouse this one doesn't light up, but mouseOver still
        // lets it offer its tooltip.
        hover = hot == 0 || hot == controlID;
        mouseOver = true;
    }
    const bool enabled = state.m_Enabled != 0;
    // Dragging off a held control makes it look released, although it stays hot.
    const bool active = hot == controlID && inside && enabled;
    const bool focus = state.GetKeyboardControl() == controlID && enabled && state.m_KeyboardFocusVisible != 0;
    Draw(state, rect, content, GUIStyleDrawFlags{hover, active, on, focus});
    if (content.tooltip.empty())
        return;
    std::u16string tooltip(content.tooltip.size(), u'\0');
    size_t units = 0;
    ConvertUTF8toUTF16(content.tooltip.data(), content.tooltip.size(), reinterpret_cast<uint16_t*>(&tooltip[0]), units);
    tooltip.resize(units);
    // The control that holds the mouse offers its tooltip wherever the pointer is. Each match
    // replaces the stored text, so the control drawn last wins.
    if (hot == controlID || mouseOver)
        state.m_MouseTooltip.reset(new std::u16string(tooltip));
    if (focus)
        state.m_KeyboardTooltip.reset(new std::u16string(tooltip));
}

void GUIStyle::DrawBackground(GUIState& state, const Rectf& r, const GUIStyleState& look) const
{
    SetGUIClipTextureMatrix(state.m_CanvasGUIState.m_GUIClipState.GetVisibleRect());
    Texture* background = ResolveGUITexture(look.background);
    if (background == nullptr)
        return;
    ColorRGBAf color = Multiply(state.m_Color, state.m_BackgroundColor);
    if (state.m_Enabled == 0)
        color.a *= 0.5f;
    const RectOffset& overflow = m_Offsets[kOverflow];
    const RectOffset& border = m_Offsets[kBorder];
    // Overflow enlarges only what is drawn: a rectangle 100 wide with 4 on both sides is drawn 108
    // wide and starts 4 further left. Layout and content keep the original rectangle.
    const Rectf drawn{r.x - overflow.left, r.y - overflow.top, r.width + overflow.left + overflow.right,
                      r.height + overflow.top + overflow.bottom};
    DrawGUITexture(drawn, background, border.left, border.right, border.top, border.bottom, ColorRGBA32(color),
                   GetGUIClipMaterial(), -1);
}

// Lays out and places image and text first, since whether to clip depends on their total size, and
// then draws the text followed by the image.
void GUIStyle::DrawContent(GUIState& state, const Rectf& r, const GUIContent& content, const GUIStyleState& look) const
{
    ColorRGBAf imageColor = Multiply(state.m_Color, state.m_ContentColor);
    ColorRGBAf textColor = Multiply(look.textColor, imageColor);
    if (state.m_Enabled == 0)
    {
        imageColor.a *= 0.5f;
        textColor.a *= 0.5f;
    }
    // The layout gets the whole rectangle because GetTextLayout removes the padding itself;
    // passing the padded one would remove it twice.
    TextRendering::TextMeshGenerator* layout =
        m_ImagePosition != kImageOnly
            ? GetTextLayout(r, content, textColor, true,
                            state.m_PixelsPerPoint * state.m_CanvasGUIState.m_GUIClipState.GetScale())
            : nullptr;
    const Vector2f textSize =
        layout != nullptr ? Vector2f(layout->GetBounds().width, layout->GetBounds().height) : Vector2f(0.0f, 0.0f);
    Texture* image = m_ImagePosition != kTextOnly ? ResolveGUITexture(content.image) : nullptr;
    const Vector2f imageSize = ImageSize(content, m_ImagePosition);
    const Rectf contentRect = Aligned(Inset(r, GetPadding()));
    GUIContentPlacement placement = PlaceContent(contentRect, imageSize, textSize);
    placement.text = Aligned(placement.text);

    const Rectf& visible = state.m_CanvasGUIState.m_GUIClipState.GetVisibleRect();
    // Content that fits needs no clip rectangle of its own, so the matrix is narrowed only when
    // image and text together are larger than the content rectangle.
    const bool clips = m_TextClipping != 0 &&
                       (placement.total.x > contentRect.width || placement.total.y > contentRect.height);
    if (clips)
    {
        // The clip rectangle moves with both offsets. Cutting it to the visible rectangle then
        // keeps the content from showing outside the enclosing clip.
        Rectf k{contentRect.x + m_ContentOffset.x + m_ClipOffset.x, contentRect.y + m_ContentOffset.y + m_ClipOffset.y,
                contentRect.width, contentRect.height};
        RectIntersect(k, visible);
        // Nothing would be visible. The matrix hasn't been narrowed yet at this point, so there is
        // nothing to set back.
        if (k.width == 0.0f || k.height == 0.0f)
            return;
        SetGUIClipTextureMatrix(k);
    }
    else
        SetGUIClipTextureMatrix(visible);
    // PlaceContent sets a rectangle only for a part with a width, so a width of 0 means there is
    // nothing to draw.
    if (layout != nullptr && placement.text.width != 0.0f)
        DrawText(placement.text, *layout);
    if (image != nullptr && placement.image.width != 0.0f)
        DrawGUITexture(placement.image, image, 0, 0, 0, 0, ColorRGBA32(imageColor), GetGUIClipMaterial(), -1);
    if (clips)
        SetGUIClipTextureMatrix(visible);
}

// Shrinks the image to the room the text leaves, then aligns the two as one block inside the
// rectangle. The total it returns is the size of that block, which DrawContent compares with the
// content rectangle.
GUIContentPlacement GUIStyle::PlaceContent(const Rectf& c, Vector2f image, Vector2f text) const
{
    GUIContentPlacement out;
    float& iw = image.x;
    float& ih = image.y;
    const float tw = text.x;
    const float th = text.y;
    // Changes the local copies through the references above and rounds both sides to whole units.
    auto scale = [&](float s) {
        iw = RoundHalfUp(iw * s);
        ih = RoundHalfUp(ih * s);
    };
    switch (m_ImagePosition)
    {
    case kImageLeft:
        // The test avoids a division by zero. In 100 x 20 with text 60 wide, a 32 x 32 image is
        // scaled by 0.625 to 20 x 20, for a total width of 80. Text that leaves no room scales the
        // image to 0, and it isn't drawn.
        if (iw > 0.0f)
            scale(Clamp01(std::min(c.height / ih, (c.width - tw) / iw)));
        out.total = Vector2f(iw + tw, std::max(ih, th));
        break;
    case kImageAbove:
        // As above with the axes exchanged: the text keeps its height and the image gets the rest.
        if (iw > 0.0f)
            scale(Clamp01(std::min(c.width / iw, (c.height - th) / ih)));
        out.total = Vector2f(std::max(iw, tw), ih + th);
        break;
    case kImageOnly:
        // The limit of 1 means that a small image keeps its size instead of growing to fill the
        // rectangle.
        if (iw > 0.0f)
            scale(std::min(std::min(c.height / ih, c.width / iw), 1.0f));
        out.total = Vector2f(iw, ih);
        break;
    case kTextOnly:
        out.total = Vector2f(tw, th);
        break;
    default:
        return out;
    }
    const int32_t anchor = m_Alignment;
    // The anchor counts row by row from the top left: 5 is row 1 and column 2, which gives 0.5
    // down and 1.0 across, the right end of the middle row. Values above 8 are treated as top
    // left.
    const float fv = anchor > 8 ? 0.0f : static_cast<float>(anchor / 3) * 0.5f;
    const float fh = anchor > 8 ? 0.0f : static_cast<float>(anchor % 3) * 0.5f;
    // When the block is larger than the rectangle the free space is negative, so a centred block
    // sticks out equally at both ends.
    const float top = m_ContentOffset.y + c.y + fv * (c.height - out.total.y);
    const float left = m_ContentOffset.x + c.x + fh * (c.width - out.total.x);
    switch (m_ImagePosition)
    {
    case kImageLeft:
        if (iw > 0.0f)
            out.image = Rectf{left, top + (out.total.y - ih) * 0.5f, iw, ih};
        // Text beside an image starts one unit after it; that unit isn't part of the total. Each
        // part is centred on the height of the block.
        if (tw > 0.0f)
            out.text = Rectf{iw > 0.0f ? left + iw + 1.0f : left, top + (out.total.y - th) * 0.5f, tw, th};
        break;
    case kImageAbove:
    case kImageOnly:
        // Halving an odd difference would put the image between two units, hence the rounding.
        if (iw > 0.0f)
            out.image = Rectf{RoundHalfUp(left + (out.total.x - iw) * 0.5f), top, iw, ih};
        if (m_ImagePosition == kImageAbove && tw > 0.0f)
            out.text = Rectf{left + (out.total.x - tw) * 0.5f, top + ih, tw, th};
        break;
    default:
        if (tw > 0.0f)
            out.text = Rectf{left, top, tw, th};
        break;
    }
    return out;
}

// Tries the style's own font, then the default set by SetDefaultFont, then the engine's. Ids are
// resolved on each call, so a font that has gone falls through to the next choice.
TextRendering::Font* GUIStyle::GetFont() const
{
    if (TextRendering::Font* own = ResolveFont(m_Font))
        return own;
    if (TextRendering::Font* fallback = ResolveFont(s_DefaultFont))
        return fallback;
    return GetBuiltinGUIFont();
}

// Null clears the default.
void GUIStyle::SetDefaultFont(Object* font)
{
    s_DefaultFont = font != nullptr ? font->GetInstanceID() : 0;
}

float GUIStyle::GetLineHeight() const
{
    const TextRendering::Font* font = GetFont();
    if (font == nullptr)
        return 0.0f;
    // Scales the font's spacing to the style's size: a font of size 16 with a spacing of 18 gives
    // 36 at size 32. When either size is 0 the spacing is used as it is.
    if (m_FontSize != 0 && font->m_FontSize != 0)
        return font->m_LineSpacing * static_cast<float>(std::min(m_FontSize, kMaxFontSize)) /
               static_cast<float>(font->m_FontSize);
    return font->m_LineSpacing;
}

// A limit of 0 or less counts as none. The limits shrink the image only, never the text, so the
// result can still exceed them; padding is added afterwards.
Vector2f GUIStyle::CalcSizeWithConstraints(const GUIContent& content, const Vector2f& maxSize) const
{
    if (m_FixedWidth != 0.0f && m_FixedHeight != 0.0f)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    float tw = 0.0f, th = 0.0f;
    if (m_ImagePosition != kImageOnly)
        if (const TextRendering::TextMeshGenerator* layout = GetMeasuringLayout(Rectf{0, 0, 0, 0}, content))
        {
            tw = layout->GetBounds().width;
            th = layout->GetBounds().height;
        }
    Vector2f image = ImageSize(content, m_ImagePosition);
    float& iw = image.x;
    float& ih = image.y;
    const float mw = maxSize.x, mh = maxSize.y;
    Vector2f size(0.0f, 0.0f);
    switch (m_ImagePosition)
    {
    case kImageLeft:
        if (iw > 0.0f)
        {
            // Too tall: with a 64 x 64 image, text 40 wide and a limit of 100 x 32, the height
            // decides and the image becomes 32 x 32, which makes 72 in width.
            if (mh > 0.0f && ih > mh)
            {
                if (mw > 0.0f && tw + iw > mw && mh / ih >= mw / iw)
                {
                    const float w = mw - tw;
                    ih = ih * w / iw;
                    iw = w;
                }
                else
                {
                    iw = iw * mh / ih;
                    ih = mh;
                }
            }
            else if (mw > 0.0f && tw + iw > mw)
            {
                // Only the width is exceeded: the image gets what the text leaves. An 80 x 40
                // image beside text 40 wide under a limit of 100 becomes 60 x 30.
                const float w = mw - tw;
                ih = ih * w / iw;
                iw = w;
            }
        }
        size = Vector2f(tw + iw, std::max(th, ih));
        break;
    case kImageAbove:
        if (ih > 0.0f)
        {
            if (mh > 0.0f && th + ih > mh)
            {
                if (mw > 0.0f && iw > mw && mh / ih >= mw / iw)
                {
                    ih = ih * mw / iw;
                    iw = mw;
                }
                else
                {
                    // The image gets the height above the text: 50 x 50 over text 20 high with a
                    // height limit of 50 becomes 30 x 30.
                    const float h = mh - th;
                    iw = iw * h / ih;
                    ih = h;
                }
            }
            else if (mw > 0.0f && tw > mw)
            {
                ih = ih * mw / iw;
                iw = mw;
            }
        }
        size = Vector2f(std::max(tw, iw), th + ih);
        break;
    case kImageOnly:
        size = image;
        break;
    case kTextOnly:
        size = Vector2f(tw, th);
        break;
    default:
        break;
    }
    // Content with neither image nor text still gets the height of one line, so an empty text
    // field doesn't collapse to its padding.
    if (m_ImagePosition != kImageOnly && ResolveGUITexture(content.image) == nullptr && content.text.empty())
        size.y = GetLineHeight();
    const RectOffset& padding = GetPadding();
    // A fixed size already includes the padding, so none is added to it.
    size.x = m_FixedWidth != 0.0f ? m_FixedWidth : size.x + padding.left + padding.right;
    size.y = m_FixedHeight != 0.0f ? m_FixedHeight : size.y + padding.top + padding.bottom;
    return size;
}

// Gives the height the content needs when its text is wrapped to the given width. The image counts
// at its full height.
float GUIStyle::CalcHeight(const GUIContent& content, float width) const
{
    if (m_FixedHeight != 0.0f)
        return m_FixedHeight;
    Texture* image = ResolveGUITexture(content.image);
    const float ih = image != nullptr ? static_cast<float>(image->GetDataHeight()) : 0.0f;
    // The 1000 matters only for fitting an image at the left, where it keeps the height from
    // limiting the scale of images up to about that size.
    const TextRendering::TextMeshGenerator* layout = GetMeasuringLayout(Rectf{0, 0, width, 1000}, content);
    const float th = layout != nullptr ? layout->GetBounds().height : 0.0f;
    float height = 0.0f;
    switch (m_ImagePosition)
    {
    case kImageLeft: height = std::max(ih, th); break;
    case kImageAbove: height = ih + th; break;
    case kImageOnly: height = ih; break;
    case kTextOnly: height = th; break;
    default: break;
    }
    return height + GetPadding().top + GetPadding().bottom;
}

// Gives the range of widths within which automatic layout may size the control; a fixed width
// makes both ends equal.
void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const
{
    if (m_FixedWidth != 0.0f)
    {
        minWidth = maxWidth = m_FixedWidth;
        return;
    }
    minWidth = maxWidth = 0.0f;
    if (GetTextRenderingModule() == nullptr)
        return;
    const GUIState* state = GetGUIState();
    const TextRendering::TextMeshGenerator* layout = GetTextLayout(
        Rectf{0, 0, 0, 0}, content, ColorRGBAf(1, 1, 1, 1), false, state != nullptr ? state->m_PixelsPerPoint : 1.0f);
    if (layout != nullptr)
    {
        maxWidth = layout->GetBounds().width;
        // Text that may wrap can shrink to 32, or to its own width if that is less: 200 gives 32
        // to 200, while 20 gives 20 to 20. Without wrapping both ends are the full width.
        minWidth = m_WordWrap != 0 ? std::min(maxWidth, 32.0f) : maxWidth;
    }
    if (Texture* image = ResolveGUITexture(content.image))
    {
        const float iw = static_cast<float>(image->GetDataWidth());
        switch (m_ImagePosition)
        {
        // Replaces the text's widths instead of adding to them, as this style shows no text.
        case kImageOnly: minWidth = maxWidth = iw; break;
        case kImageAbove:
            minWidth = std::max(minWidth, iw);
            maxWidth = std::max(maxWidth, iw);
            break;
        case kImageLeft:
            minWidth += iw;
            maxWidth += iw;
            break;
        default: break;
        }
    }
    minWidth += GetPadding().left + GetPadding().right;
    maxWidth += GetPadding().left + GetPadding().right;
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int32_t index) const
{
    const TextRendering::TextMeshGenerator* layout = GetMeasuringLayout(rect, content);
    if (layout == nullptr)
        return Vector2f(0.0f, 0.0f);
    // A layout exists only if the text engine does, so the module needs no null test here.
    const Vector2f p = GetTextRenderingModule()->GetCursorPosition(*layout, Inset(rect, GetPadding()), index);
    return p + m_ContentOffset + m_ClipOffset;
}

// The inverse of GetCursorPixelPosition: it takes the same offsets off the point before asking the
// engine. Without a layout the index is 0.
int32_t GUIStyle::GetCursorStringIndex(const Rectf& rect, const GUIContent& content, const Vector2f& point) const
{
    const TextRendering::TextMeshGenerator* layout = GetMeasuringLayout(rect, content);
    if (layout == nullptr)
        return 0;
    return GetTextRenderingModule()->GetCursorIndex(*layout, Inset(rect, GetPadding()),
                                                    point - m_ContentOffset - m_ClipOffset);
}

void GUIStyle::DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t index,
                          const ColorRGBAf& color) const
{
    if (state.m_Enabled == 0)
        return;
    const Vector2f p = GetCursorPixelPosition(rect, content, index);
    // The queried position includes the clip offset, which is taken off again so that the caret
    // moves with the content offset alone. With offsets 3 and -10 the query gives p - 7 and the
    // caret is drawn at p + 3.
    DrawGUITexture(Rectf{p.x - m_ClipOffset.x, p.y - m_ClipOffset.y, 1.0f, GetLineHeight()}, GetWhiteTexture(),
                   ColorRGBA32(Multiply(color, state.m_Color)), GetGUIClipMaterial(), -1);
}

// Draws the background first, the marks on it and the text last, so that a selection lies behind
// the letters. Without keyboard focus there are no marks.
void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content,
                                     const GUIStyleDrawFlags& flags, bool composition, int32_t first, int32_t last,
                                     const ColorRGBAf& caretColor, const ColorRGBAf& selectionColor) const
{
    const Rectf r = DrawRect(rect);
    const GUIStyleState& look = m_States[SelectState(state, flags.isHover, flags.isActive, flags.on, flags.hasKeyboardFocus)];
    DrawBackground(state, r, look);
    if (flags.hasKeyboardFocus)
    {
        if (composition)
        {
            DrawCompositionUnderline(state, r, content, look, first, last);
            // Text still being composed is underlined instead of selected; making the ends equal
            // turns the selection below into a caret at the end.
            first = last;
        }
        DrawSelection(state, r, content, first, last, caretColor, selectionColor);
    }
    DrawContent(state, r, content, look);
}

// Sets the clip for caret, selection or underline and returns the rectangle whose left and right
// edges limit marks over several lines. Each call needs an EndTextMarks, which undoes the
// narrowing.
Rectf GUIStyle::BeginTextMarks(GUIState& state, const Rectf& rect, bool offsetFirst) const
{
    const Rectf& visible = state.m_CanvasGUIState.m_GUIClipState.GetVisibleRect();
    SetGUIClipTextureMatrix(visible);
    Rectf c = Inset(rect, GetPadding());
    // Without text clipping the marks may reach as far as the visible rectangle, and the offsets
    // are not applied to the returned one.
    if (m_TextClipping == 0)
        return c;
    // The selection moves by the offsets before it is cut to the visible rectangle, the underline after.
    const Vector2f shift = m_ContentOffset + m_ClipOffset;
    if (offsetFirst)
    {
        c.x += shift.x;
        c.y += shift.y;
        RectIntersect(c, visible);
    }
    else
    {
        RectIntersect(c, visible);
        c.x += shift.x;
        c.y += shift.y;
    }
    SetGUIClipTextureMatrix(c);
    return c;
}

// Does nothing unless the style clips text, since otherwise BeginTextMarks left the matrix at the
// visible rectangle.
void GUIStyle::EndTextMarks(GUIState& state) const
{
    if (m_TextClipping != 0)
        SetGUIClipTextureMatrix(state.m_CanvasGUIState.m_GUIClipState.GetVisibleRect());
}

// The two indices may come in either order; equal ones draw a caret instead of a selection.
void GUIStyle::DrawSelection(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t a, int32_t b,
                             const ColorRGBAf& caretColor, const ColorRGBAf& selectionColor) const
{
    if (state.m_Enabled == 0)
        return;
    const Rectf c = BeginTextMarks(state, rect, true);
    const float lineHeight = GetLineHeight();
    Texture* white = GetWhiteTexture();
    Material* material = GetGUIClipMaterial();
    // Turns a string index into a drawing position, without the clip offset as in DrawCursor.
    auto at = [&](int32_t index) {
        const Vector2f p = GetCursorPixelPosition(rect, content, index);
        return Vector2f(p.x - m_ClipOffset.x, p.y - m_ClipOffset.y);
    };
    if (a == b)
    {
        Vector2f p = at(a);
        // A caret behind the last character of a line that fills the rectangle would fall just
        // outside it, so it is moved one unit back in.
        if (a == static_cast<int32_t>(ToUTF16Scratch(content.text).size()) && p.x >= rect.x + rect.width)
            p.x -= 1.0f;
        DrawGUITexture(Rectf{p.x, p.y, 1.0f, lineHeight}, white, ColorRGBA32(Multiply(caretColor, state.m_Color)),
                       material, -1);
    }
    else
    {
        const ColorRGBA32 color(Multiply(selectionColor, state.m_Color));
        const Vector2f p0 = at(std::min(a, b));
        const Vector2f p1 = at(std::max(a, b));
        // Equal heights mean a single line. The extra unit makes the selection cover the column of
        // the end position too.
        if (p0.y == p1.y)
            DrawGUITexture(Rectf{p0.x, p0.y, p1.x - p0.x + 1.0f, lineHeight}, white, color, material, -1);
        else
        {
            // Over several lines the selection takes three rectangles: from the start to the right
            // edge, the full lines between, and from the left edge to the end.
            DrawGUITexture(Rectf{p0.x, p0.y, c.x + c.width - p0.x, lineHeight}, white, color, material, -1);
            DrawGUITexture(Rectf{c.x, p0.y + lineHeight, c.width, p1.y - p0.y - lineHeight}, white, color, material, -1);
            // An end at the very start of a line selects nothing on it, so the one-unit strip is
            // left out.
            if (p1.x != c.x)
                DrawGUITexture(Rectf{c.x, p1.y, p1.x - c.x + 1.0f, lineHeight}, white, color, material, -1);
        }
    }
    EndTextMarks(state);
}

// Underlines the range line by line in the text's own colour. The indices may come in either
// order.
void GUIStyle::DrawCompositionUnderline(GUIState& state, const Rectf& rect, const GUIContent& content,
                                        const GUIStyleState& look, int32_t a, int32_t b) const
{
    if (state.m_Enabled == 0)
        return;
    const Rectf c = BeginTextMarks(state, rect, false);
    const ColorRGBA32 color(Multiply(Multiply(look.textColor, state.m_Color), state.m_ContentColor));
    const float lineHeight = GetLineHeight();
    // At least one unit thick, so that small fonts keep a visible line. For a line height of 20
    // the thickness is 1 and the line lies 18 below the top.
    const float thickness = std::max(0.03f * lineHeight, 1.0f);
    const float offset = 0.95f * lineHeight - thickness;
    Texture* white = GetWhiteTexture();
    Material* material = GetGUIClipMaterial();
    const Vector2f p0 = GetCursorPixelPosition(rect, content, std::min(a, b));
    const Vector2f p1 = GetCursorPixelPosition(rect, content, std::max(a, b));
    float x = p0.x - m_ClipOffset.x;
    float y = p0.y - m_ClipOffset.y;
    const float endX = p1.x - m_ClipOffset.x;
    const float endY = p1.y - m_ClipOffset.y;
    // The tolerance keeps rounding noise between two heights on the same line from counting as
    // another line. Each turn underlines to the right edge and goes on at the left edge of the
    // next line.
    while (y < endY - 0.01f)
    {
        DrawGUITexture(Rectf{x, y + offset, c.x + c.width - x + 1.0f, thickness}, white, color, material, -1);
        x = c.x;
        y += std::ceil(lineHeight);
    }
    // The last line, or the only one, ends at the end position instead of the right edge.
    DrawGUITexture(Rectf{x, y + offset, endX - x + 1.0f, thickness}, white, color, material, -1);
    EndTextMarks(state);
}
