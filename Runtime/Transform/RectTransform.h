#pragma once
#include <cstdint>
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"

class GameObject;
class Object;

// The transform of user-interface objects: a rectangle laid out in the parent's rectangle by two
// anchors, an anchored position, a size delta and a pivot. The local position follows from the
// layout fields; transform writes flow back into the anchored position when a change is pulled
// (once per frame, or when a layout value is read or set). Main thread only.
class RectTransform : public Transform
{
public:
    // In the transform's own local space, the pivot at the origin.
    struct Rect
    {
        float x, y, width, height;

        bool operator==(const Rect& r) const
        {
            return x == r.x && y == r.y && width == r.width && height == r.height;
        }
        bool operator!=(const Rect& r) const { return !(*this == r); }
    };

    enum UpdateRectResult : uint32_t
    {
        kLocalPositionChanged = 1,
        kRectChanged = 2,
    };

    RectTransform(MemLabelId label, ObjectCreationMode mode);
    ~RectTransform() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void ResetFields() override;
    void Reset() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void Deactivate(DeactivateOperation operation) override;
    void ResetLayoutDefaults() override;
    DECLARE_OBJECT_TRANSFER()

    Rect GetRect();
    void GetAnchorReferences(Vector2f& referenceMin, Vector2f& referenceMax);
    Vector2f GetLocalPositionFromAnchors();
    Rect GetRectInParentSpace();
    Vector3f GetDesiredLocalPosition();

    uint32_t UpdateRect();
    // Null explicitRect recomputes the rect from the layout fields.
    void UpdateRectAndChildren(bool sendMessage, const Rect* explicitRect);
    void PullTransformChanges(bool sendMessage);
    void UpdateAnchoredPositionFromTransform(bool sendMessage);
    // The player-loop step "UpdateRectTransform", also run before any transform's parent changes.
    static void UpdateAllChangedRectTransforms();

    void GetWorldPositionAndRectSize(Vector3f& worldPosition, Vector2f& size);
    void RestoreWorldPositionAndRectSize(const Vector3f& worldPosition, const Vector2f& size, bool sendMessage);

    void SendReapplyDrivenProperties();

    // Layout setters: false when the value equals the stored one within 10 units in the last place.
    bool SetAnchorMin(const Vector2f& value);
    bool SetAnchorMax(const Vector2f& value);
    bool SetAnchoredPosition(const Vector2f& value);
    bool SetSizeDelta(const Vector2f& value);
    bool SetPivot(const Vector2f& value);
    // Takes in pending transform changes first. Inline: most reads find nothing waiting, and those
    // need no call.
    Vector2f GetAnchoredPosition()
    {
        if (!FindsNothingToPull())
            PullForRead();
        return m_AnchoredPosition;
    }
    // Stores without any update, for a transform that takes over another's node.
    void SetAnchoredPositionRaw(const Vector2f& value) { m_AnchoredPosition = value; }

    // The raw fields, without pulling pending transform changes.
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    bool IsRectDirty() const { return m_RectDirty != 0; }

    // No driver is recorded in this program: the setters keep nothing and the getter answers null.
    void SetDriver(Object* driver);
    void SetDrivenPropertyMask(int32_t mask);
    Object* GetDriver() const;

    // Nesting of rect-transform operations; pulls run only at the outermost level.
    static int UpdateDepth;
    // The own system of world-position changes, -1 outside start-up and shut-down. Only the class's
    // set-up and clean-up write it; public so that reads test it in place.
    static int32_t s_GlobalTChangeSystem;
    static int32_t GetChangeSystem() { return s_GlobalTChangeSystem; }
    static int32_t GetParentHierarchyChangeSystem();
    // Nodes the pulls have looked at so far (main thread): tests and benchmarks use the difference
    // to see what a read costs.
    static uint64_t GetPulledNodeCount();

private:
    bool SetLayoutField(Vector2f& field, const Vector2f& value);
    // The pull's walk over the nodes marked for the own system, from the highest marked ancestor.
    void PullMoves(TransformHierarchy& hierarchy, uint64_t bit, bool sendMessage);
    Rect GetParentRect();
    uint64_t GetOwnSystemBit() const { return s_GlobalTChangeSystem >= 0 ? uint64_t(1) << s_GlobalTChangeSystem : 0; }
    // Whether a pull now would do nothing at all: no walk, no fence to sync, nothing to queue.
    bool FindsNothingToPull() const
    {
        if (UpdateDepth > 0)
            return true;
        const TransformHierarchy* hierarchy = GetTransformHierarchyNoSync();
        if (hierarchy == nullptr)
            return true;
        if (!hierarchy->fence.IsEmpty())
            return false;
        const uint64_t combined = hierarchy->combinedSystemChanged;
        if (combined == 0)
            return true;
        if ((combined & GetOwnSystemBit()) != 0 &&
            !(m_PulledHierarchy == hierarchy && m_PulledEpoch == hierarchy->changeEpoch))
            return false;
        const TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
        return dispatch == nullptr || dispatch->IsQueued(*hierarchy);
    }
    // The read's pull, out of line.
    void PullForRead();

    Rect m_Rect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
    uint8_t m_DrivingFromAnchors;
    uint8_t m_RectDirty;
    // The hierarchy and its change count when this node last walked its subtree for moves: while
    // nothing was marked since, there is nothing to read.
    const TransformHierarchy* m_PulledHierarchy;
    uint64_t m_PulledEpoch;
};

// What the sprite subsystem tells RectTransform::Reset about a game object's sprite renderer.
struct RectTransformSpriteInfo
{
    float rectWidth;
    float rectHeight;
    float pixelsPerUnit;
    Vector3f boundsCenter;
    Vector3f boundsExtent;
};

enum RectTransformSpriteLookup
{
    kRectTransformNoSpriteRenderer,
    kRectTransformSpriteRendererWithoutSprite,
    kRectTransformSpriteRendererWithSprite,
};

// The sprite and scripting subsystems sit above the transform library and install these at their
// start-up. Either entry may be null: then no sprite renderer is found and no managed method runs.
struct RectTransformHooks
{
    // Fills info only when the answer is kRectTransformSpriteRendererWithSprite.
    RectTransformSpriteLookup (*findSprite)(GameObject& gameObject, RectTransformSpriteInfo& info);
    // Invokes the managed static "SendReapplyDrivenProperties" of "RectTransform" with the
    // transform's managed wrapper, created when missing.
    void (*sendReapplyDrivenProperties)(RectTransform& transform);
};

void SetRectTransformHooks(const RectTransformHooks& hooks);
const RectTransformHooks& GetRectTransformHooks();

// The animation binding of the layout fields sits with the animation module, above this library.
// The module installs these when it loads, before the classes start: the class set-up creates the
// binding only when the module is there, and the class clean-up frees it.
struct RectTransformAnimationBindingHooks
{
    void (*create)();
    void (*destroy)();
};

void SetRectTransformAnimationBindingHooks(const RectTransformAnimationBindingHooks& hooks);

// True when each component of a and b is within 10 units in the last place of the other.
bool RectTransformValuesEqual(const Vector2f& a, const Vector2f& b);
