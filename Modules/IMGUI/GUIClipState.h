#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/DynamicArray.h"

class GUIEvent;

struct GUIClipRecord
{
    // Absolute GUI coordinates, already cut to the parent.
    Rectf physicalRect;
    // As pushed.
    Rectf screenRect;
    Vector2f scrollOffset;
    // This clip's and its parents' scroll offsets summed.
    Vector2f globalScrollOffset;
    // Between the physical position and where the contents render.
    Vector2f renderOffset;
};

// The clip stack and GUI matrix of one display for one OnGUI call. From the top clip and the matrix it
// keeps the event's mouse in the clip's coordinates, the visible rectangle and whether the mouse is
// inside, which event filtering reads. Main thread only.
class GUIClipState
{
public:
    GUIClipState();

    // Takes the event's mouse as the absolute one and starts with an empty stack and identity matrix.
    void BeginOnGUI(GUIEvent& event);
    // Reports an unbalanced stack and gives the event its absolute mouse back.
    void EndOnGUI(GUIEvent& event);

    // The rectangle is in the parent clip's coordinates; resetOffset starts a new coordinate frame that
    // undoes the GUI matrix's scale and translation.
    void Push(GUIEvent* event, const Rectf& screenRect, const Vector2f& scrollOffset, const Vector2f& renderOffset,
              bool resetOffset);
    void Pop(GUIEvent* event);
    // A matrix that cannot be inverted is refused with an error and the old one stays.
    void SetMatrix(GUIEvent* event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    // After an exception in OnGUI: empties the stack and releases its memory, without a message.
    void Discard();

    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool IsMouseInside() const { return m_MouseInside != 0; }
    float GetScale() const { return m_Scale; }
    size_t GetClipCount() const { return m_Clips.size(); }
    const GUIClipRecord& GetTopClip() const;

private:
    // Recomputes what the stack and matrix give, for the event when there is one.
    void Apply(GUIEvent* event);
    // Repaint only: places the top clip's contents on the event's screen.
    void ApplyDeviceTransform(const GUIEvent& event);
    Vector2f ToLocal(const Vector2f& absolute) const;

    dynamic_array<GUIClipRecord> m_Clips;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Matrix4x4f m_Transform;
    Matrix4x4f m_InverseTransform;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    float m_Scale;
    // -1 inside, 0 outside.
    int32_t m_MouseInside;
};

// Clipping is a texture lookup: GUI shaders sample a 16 x 16 texture with a transparent outer ring
// through this matrix, which maps the pixel-aligned rectangle onto the opaque interior. Style drawing
// narrows it to one element's rectangle.
void SetGUIClipTextureMatrix(const Rectf& visibleRect);
