/*
 * Keeps a stack of clips and a GUI matrix, and derives from them where the mouse is and what is
 * visible. BeginOnGUI stores the absolute mouse; Push, Pop and SetMatrix change the stack or the
 * matrix and then run Apply, which rewrites the event's mouse from the stored one. A repaint event
 * also has its projection sent to the device. EndOnGUI must follow, as it puts the absolute mouse
 * back into the event.
 */
#include "Modules/IMGUI/GUIClipState.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Modules/IMGUI/GUIState.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Where nothing is pushed the GUI sees this area, with contents scrolled so GUI (0, 0) stays put.
constexpr Rectf kDefaultArea = {-10000.0f, -10000.0f, 40000.0f, 40000.0f};
// The scroll offset cancels the area's origin: -10000 + 10000 = 0.
const GUIClipRecord kDefaultClip = {kDefaultArea, kDefaultArea, Vector2f(10000.0f, 10000.0f), Vector2f(0.0f, 0.0f),
                                    Vector2f(0.0f, 0.0f)};

// Divides by w, so matrices with perspective work; a w close to zero gives (0, 0) instead of a
// huge or infinite point.
Vector2f TransformPoint(const Matrix4x4f& m, const Vector2f& p)
{
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3);
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(x / w, y / w);
}

// The 2D affine part only, as the visible area is a screen rectangle.
Vector2f TransformAffine(const Matrix4x4f& m, float x, float y)
{
    return Vector2f(m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 3), m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 3));
}

// All four corners are mapped because a rotation can make any of them the outermost one; the
// result is their axis-aligned bounds.
Rectf BoundsOfMappedArea(const Matrix4x4f& m, const Rectf& area)
{
    const Vector2f corners[4] = {TransformAffine(m, area.x, area.y), TransformAffine(m, area.x + area.width, area.y),
                                 TransformAffine(m, area.x, area.y + area.height),
                                 TransformAffine(m, area.x + area.width, area.y + area.height)};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2f& c : corners)
    {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rectf{minX, minY, maxX - minX, maxY - minY};
}

// The right and bottom edges are outside, so a point on the border of two touching rectangles
// belongs to one of them: x = 10 is not in a rectangle from 0 with width 10.
bool Contains(const Rectf& r, const Vector2f& p)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// The length of a column is the scale along that axis, whatever the rotation.
float ColumnLength(const Matrix4x4f& m, int column)
{
    const float x = m.Get(0, column), y = m.Get(1, column), z = m.Get(2, column);
    return std::sqrt(x * x + y * y + z * z);
}
} // namespace

GUIClipState::GUIClipState()
    : m_Clips(kMemEditorGui), m_AbsoluteMousePosition(0.0f, 0.0f), m_AbsoluteLastMousePosition(0.0f, 0.0f),
      m_VisibleRect{0.0f, 0.0f, 0.0f, 0.0f}, m_Scale(1.0f), m_MouseInside(0)
{
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Transform.SetIdentity();
    m_InverseTransform.SetIdentity();
}

const GUIClipRecord& GUIClipState::GetTopClip() const
{
    return m_Clips.empty() ? kDefaultClip : m_Clips.back();
}

void GUIClipState::BeginOnGUI(GUIEvent& event)
{
    // Both positions must be read before Apply overwrites the event's fields. The last position is
    // rebuilt from the delta: a mouse at 100 with delta 3 was at 97.
    m_AbsoluteMousePosition = Vector2f(event.m_MousePosition[0], event.m_MousePosition[1]);
    m_AbsoluteLastMousePosition = m_AbsoluteMousePosition - Vector2f(event.m_Delta[0], event.m_Delta[1]);
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Transform.SetIdentity();
    m_InverseTransform.SetIdentity();
    // Keeps the memory: a pass pushes much the same clips as the last.
    m_Clips.resize_uninitialized(0);
    Apply(&event);
}

void GUIClipState::EndOnGUI(GUIEvent& event)
{
    // Controls stop early once an event is used, so only a full pass must balance.
    if (!m_Clips.empty() && event.m_Type != kGUIEventIgnore && event.m_Type != kGUIEventUsed)
    {
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced.");
        m_Clips.clear_dealloc();
    }
    // Undoes what Apply did to the event; the delta comes from the two absolute positions again,
    // and the screen size set for a repaint is cleared.
    m_Scale = 1.0f;
    event.m_MousePosition[0] = m_AbsoluteMousePosition.x;
    event.m_MousePosition[1] = m_AbsoluteMousePosition.y;
    event.m_Delta[0] = m_AbsoluteMousePosition.x - m_AbsoluteLastMousePosition.x;
    event.m_Delta[1] = m_AbsoluteMousePosition.y - m_AbsoluteLastMousePosition.y;
    SetGUIScreenSize(0.0f, 0.0f);
}

// Turns the rectangle into absolute coordinates by adding the parent's position and scroll, then
// cuts it to the parent. With a parent at x 100, width 200 and no scroll, a clip at x -20 with
// width 50 spans 80 to 130; the cut moves its left edge to 100, leaves width 30 and makes the
// scroll -20, so its local zero is still at 80.
void GUIClipState::Push(GUIEvent* event, const Rectf& screenRect, const Vector2f& scrollOffset,
                        const Vector2f& renderOffset, bool resetOffset)
{
    Vector2f scroll = scrollOffset;
    float left = screenRect.x, top = screenRect.y;
    float right = screenRect.x + screenRect.width, bottom = screenRect.y + screenRect.height;
    Vector2f inheritedRender(0.0f, 0.0f), inheritedScroll(0.0f, 0.0f);
    if (!m_Clips.empty())
    {
        const GUIClipRecord& parent = m_Clips.back();
        inheritedRender = parent.renderOffset;
        inheritedScroll = parent.globalScrollOffset;
        const Rectf& p = parent.physicalRect;
        const float dx = p.x + parent.scrollOffset.x, dy = p.y + parent.scrollOffset.y;
        left += dx;
        top += dy;
        right += dx;
        bottom += dy;
        // What is cut off at the parent's left or top scrolls the contents instead, so they stay put.
        if (left < p.x)
        {
            scroll.x += left - p.x;
            left = p.x;
        }
        if (top < p.y)
        {
            scroll.y += top - p.y;
            top = p.y;
        }
        // The outer max keeps the size from going negative: a clip from 350 to 400 in a parent
        // that ends at 300 gets width 0.
        right = std::max(std::min(right, p.x + p.width), left);
        bottom = std::max(std::min(bottom, p.y + p.height), top);
    }
    float width = right - left, height = bottom - top;

    GUIClipRecord clip;
    clip.screenRect = screenRect;
    if (resetOffset)
    {
        // The small addend keeps a zero scale from dividing by zero. The scroll is replaced here,
        // including what the cut added. The rectangle shrinks about its centre: with scale 2 and
        // width 100, the width becomes about 50 and the left edge moves by about 25.
        const float sx = 1.0f / (m_Matrix.Get(0, 0) + 1e-6f), sy = 1.0f / (m_Matrix.Get(1, 1) + 1e-6f);
        const float tx = m_Matrix.Get(0, 3) * sx, ty = m_Matrix.Get(1, 3) * sy;
        scroll = Vector2f(tx, ty);
        left += width * (1.0f - sx) * 0.5f;
        top += height * (1.0f - sy) * 0.5f;
        width *= sx;
        height *= sy;
        clip.renderOffset = Vector2f(renderOffset.x + tx + left, renderOffset.y + ty + top);
        clip.globalScrollOffset = Vector2f(inheritedScroll.x + tx, inheritedScroll.y + ty);
    }
    else
    {
        clip.renderOffset = inheritedRender + renderOffset;
        clip.globalScrollOffset = inheritedScroll + scroll;
    }
    clip.physicalRect = Rectf{left, top, width, height};
    clip.scrollOffset = scroll;
    // The reference to the parent must not be used past this point, as growing the array can move
    // the records.
    m_Clips.push_back(clip);
    Apply(event);
}

void GUIClipState::Pop(GUIEvent* event)
{
    // A pop too many is reported and leaves the event and the derived values as they were.
    if (m_Clips.empty())
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Clips.pop_back();
    Apply(event);
}

void GUIClipState::SetMatrix(GUIEvent* event, const Matrix4x4f& matrix)
{
    // The inverse goes into a local first, so a refused matrix leaves the stored matrix and
    // inverse a matching pair.
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(matrix, inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                    "scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    Apply(event);
}

void GUIClipState::Discard()
{
    // Apply does not run here, so the visible rectangle and the mouse flag keep their values until
    // the next change.
    m_Clips.clear_dealloc();
}

// Undoes the GUI matrix first and the top clip's position and scroll second. With an identity
// matrix, a clip at 100 and scroll -20, an absolute x of 130 becomes 50.
Vector2f GUIClipState::ToLocal(const Vector2f& absolute) const
{
    Vector2f local = TransformPoint(m_InverseTransform, absolute);
    if (!m_Clips.empty())
    {
        const GUIClipRecord& top = m_Clips.back();
        local.x -= top.physicalRect.x + top.scrollOffset.x;
        local.y -= top.physicalRect.y + top.scrollOffset.y;
    }
    return local;
}

// Has to run after every change to the stack or the matrix. It starts from the stored absolute
// mouse, not from the event's current one, so repeated calls do not add up.
void GUIClipState::Apply(GUIEvent* event)
{
    m_Transform = m_Matrix;
    m_InverseTransform = m_InverseMatrix;
    // The mean of the two axis scales: 2 and 1 give 1.5.
    m_Scale = (ColumnLength(m_Transform, 0) + ColumnLength(m_Transform, 1)) * 0.5f;

    const GUIClipRecord& top = GetTopClip();
    Rectf bounds = BoundsOfMappedArea(m_InverseTransform, kDefaultArea);
    if (m_Clips.empty())
        m_VisibleRect = bounds;
    else
    {
        // The clip's physical rectangle in its own coordinates. Local zero lies at position plus
        // scroll, so the left edge is at minus the scroll: a scroll of -20 makes the view start at
        // 20.
        const Rectf view = {-top.scrollOffset.x, -top.scrollOffset.y, top.physicalRect.width, top.physicalRect.height};
        // The mapped area moves into the same local coordinates before the two are intersected.
        bounds.x -= top.physicalRect.x + top.scrollOffset.x;
        bounds.y -= top.physicalRect.y + top.scrollOffset.y;
        if (view.width <= 1e-5f || view.height <= 1e-5f || bounds.width <= 1e-5f || bounds.height <= 1e-5f)
            m_VisibleRect = Rectf{0.0f, 0.0f, 0.0f, 0.0f};
        else
        {
            const float x = std::max(bounds.x, view.x), y = std::max(bounds.y, view.y);
            m_VisibleRect = Rectf{x, y, std::min(view.x + view.width, bounds.x + bounds.width) - x,
                                  std::min(view.y + view.height, bounds.y + bounds.height) - y};
        }
    }

    if (event == nullptr)
    {
        SetGUIClipTextureMatrix(m_VisibleRect);
        return;
    }
    const Vector2f local = ToLocal(m_AbsoluteMousePosition);
    event->m_MousePosition[0] = local.x;
    event->m_MousePosition[1] = local.y;

    // The physical rectangle knows nothing of the clip's own scroll, so the hit test uses the
    // point with only the matrix undone, not the local one.
    const Vector2f unscrolled = TransformPoint(m_InverseTransform, m_AbsoluteMousePosition);
    bool inside;
    if (!m_Clips.empty())
        inside = Contains(top.physicalRect, unscrolled);
    else
    {
        const float x = std::max(m_VisibleRect.x, kDefaultArea.x), y = std::max(m_VisibleRect.y, kDefaultArea.y);
        const float r = std::min(m_VisibleRect.x + m_VisibleRect.width, kDefaultArea.x + kDefaultArea.width);
        const float b = std::min(m_VisibleRect.y + m_VisibleRect.height, kDefaultArea.y + kDefaultArea.height);
        inside = r > x && b > y ? Contains(Rectf{x, y, r - x, b - y}, unscrolled) : Contains(m_VisibleRect, unscrolled);
    }
    m_MouseInside = inside ? -1 : 0;

    // A scroll amount is not a position: it keeps its value.
    if (event->m_Type != kGUIEventScrollWheel)
    {
        // Mapping both positions and subtracting gives the delta in local units: under a scale of
        // 2, a move of 10 becomes 5.
        const Vector2f previous = ToLocal(m_AbsoluteLastMousePosition);
        event->m_Delta[0] = local.x - previous.x;
        event->m_Delta[1] = local.y - previous.y;
    }
    if (event->m_Type == kGUIEventRepaint)
        ApplyDeviceTransform(*event);
    SetGUIClipTextureMatrix(m_VisibleRect);
}

// Builds one projection that combines the clip's placement, the GUI matrix and an orthographic
// mapping, and hands it to the device. It needs m_Transform and the top clip up to date, so Apply
// calls it late.
void GUIClipState::ApplyDeviceTransform(const GUIEvent& event)
{
    if (!IsGfxDevice())
        return;
    const GUIClipRecord& top = GetTopClip();
    const Vector2f size(std::max(top.physicalRect.width, 0.0f), std::max(top.physicalRect.height, 0.0f));
    const Vector2f origin(top.physicalRect.x - top.renderOffset.x, top.physicalRect.y - top.renderOffset.y);

    float screenWidth, screenHeight;
    // An active render texture sets the size; otherwise the display of the event does.
    if (RenderTexture* target = RenderTexture::GetActive())
    {
        screenWidth = static_cast<float>(target->GetDataWidth());
        screenHeight = static_cast<float>(target->GetDataHeight());
    }
    else
    {
        ScreenManager* screens = GetScreenManagerPtr();
        const ScreenRect display = screens != nullptr ? screens->GetDisplayRect(event.m_DisplayIndex) : ScreenRect();
        screenWidth = display.width;
        screenHeight = display.height;
    }
    SetGUIScreenSize(screenWidth, screenHeight);

    // The share of the screen that the clip covers: 400 of 800 gives 0.5. The translation below is
    // scaled by the same share.
    const Vector3f scale(size.x / screenWidth, size.y / screenHeight, 1.0f);
    const Vector2f p = TransformPoint(m_Transform, origin);
    Matrix4x4f placement;
    placement.SetScale(scale);
    placement.Get(0, 3) = scale.x * p.x;
    placement.Get(1, 3) = scale.y * p.y;

    GfxDevice& device = GetGfxDevice();
    GfxRectInt viewport;
    viewport.width = static_cast<int32_t>(screenWidth);
    viewport.height = static_cast<int32_t>(screenHeight);
    device.SetViewport(viewport);

    const Vector2f o = TransformPoint(m_Transform, Vector2f(-top.scrollOffset.x, -top.scrollOffset.y));
    const float ox = scale.x * o.x, oy = scale.y * o.y;
    GUIState* state = GetGUIState();
    const float pixelsPerPoint = state != nullptr ? state->m_PixelsPerPoint : 1.0f;
    Matrix4x4f ortho;
    // The larger y is passed as the bottom, so y grows downward as in GUI coordinates.
    ortho.SetOrtho(ox, ox + top.physicalRect.width / pixelsPerPoint, oy + top.physicalRect.height / pixelsPerPoint,
                   oy, -1.0f, 100.0f);
    Matrix4x4f placed = placement;
    // The products build up in the first argument, so the order matters: a point goes through the
    // GUI matrix, then the placement, then the orthographic mapping.
    MultiplyMatrices4x4(placed, m_Transform);
    Matrix4x4f projection = ortho;
    MultiplyMatrices4x4(projection, placed);
    device.SetProjectionMatrix(projection);
    // The projection already holds the whole mapping, so the view adds nothing.
    device.SetViewMatrix(Matrix4x4f::identity);
    Matrix4x4f inverse;
    InvertMatrix4x4Full(projection, inverse);
    SetGUIClipMatrices(projection, inverse);
}

void SetGUIClipTextureMatrix(const Rectf& visibleRect)
{
    if (!IsGfxDevice())
        return;
    Rectf pixelRect;
    const Rectf r = SnapGUIRect(visibleRect, pixelRect);
    const float infinity = std::numeric_limits<float>::infinity();
    Matrix4x4f m;
    m.SetIdentity();
    // 0.875 is 14/16 and 0.0625 is 1/16, the interior and the ring of the texture. For x 100 and
    // width 200 the scale is 0.004375 and the offset -0.375, so 100 maps to 0.0625 and 300 to
    // 0.9375.
    m.Get(0, 0) = r.width > 0.0f ? 0.875f / r.width : infinity;
    m.Get(1, 1) = r.height > 0.0f ? 0.875f / r.height : infinity;
    m.Get(0, 3) = 0.0625f - r.x * m.Get(0, 0);
    m.Get(1, 3) = 0.0625f - r.y * m.Get(1, 1);
    // The incoming z has no effect; the result's z is 1.
    m.Get(2, 2) = 0.0f;
    m.Get(2, 3) = 1.0f;
    m.Get(3, 3) = 1.0f;
    DeviceBuiltinValues& builtins = GetGfxDevice().GetBuiltinValuesForUpdate();
    builtins.GetMatrix(kShaderMatGUIClipTextureMatrix) = m;
    builtins.dirty = true;
}
