/*
 * Keeps two descriptions of a rectangle in step: the layout fields (anchors, anchored position,
 * size delta, pivot) and the transform's local position. A layout setter first takes in pending
 * transform writes, then stores the field and runs UpdateRectAndChildren, which derives position
 * and rect and goes down the tree only where a rect changed. In the other direction, transform
 * writes mark a bit of the class's change system, and PullTransformChanges or
 * UpdateAllChangedRectTransforms turns marked moves back into anchored positions. UpdateDepth ties
 * the two together: entry points raise it, so a pull runs at the outermost level and is skipped in
 * nested calls. The class set-up must have registered the change system before a pull can find
 * anything.
 */
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/RectTransformChildListChanges.h"
#include <cstdlib>
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"

int RectTransform::UpdateDepth = 0;
int32_t RectTransform::s_GlobalTChangeSystem = -1;

namespace
{
int32_t s_ParentHierarchyChangeSystem = -1;
int32_t s_ChildListChangeSystem = -1;
// Starts at 1 and only grows, which leaves 0 free for GetRectTransformChildListChangeCount to mean
// that no system is counting.
uint64_t s_ChildListChanges = 1;
RectTransformHooks s_Hooks = {};
RectTransformAnimationBindingHooks s_AnimationBindingHooks = {};
uint64_t s_PulledNodes = 0;

// Held by an entry point before it calls PullTransformChanges, which returns at a depth above 1.
// If GetRect pulls at depth 1 and that leads to SetAnchoredPosition, the setter runs at depth 2
// and its own pull is skipped, so a walk is not restarted from inside itself. Not copyable,
// because a copy would lower the depth twice for one raise.
struct DepthGuard
{
    DepthGuard() { ++RectTransform::UpdateDepth; }
    ~DepthGuard() { --RectTransform::UpdateDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

RectTransform* AsRectTransform(Transform* transform)
{
    if (transform == nullptr || !transform->IsDerivedFrom(&TypeRecords::RectTransform))
        return nullptr;
    return static_cast<RectTransform*>(transform);
}

// Stricter than AsRectTransform: a type derived from RectTransform fails here but passes there.
bool IsExactlyRectTransform(const Transform* transform)
{
    return transform != nullptr && transform->GetType() == &TypeRecords::RectTransform;
}

// Maps the float order onto the integers so that neighbours differ by one; +0 and -0 both map to 0,
// which keeps a sign change at zero from counting as billions of steps.
int64_t OrderedBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    // A float is stored as sign and magnitude, so negative values have to be mirrored to keep
    // their order. 1.0f has the bits 0x3F800000 and maps to 1065353216, and -1.0f maps to
    // -1065353216. The smallest positive and negative values map to 1 and -1, two steps apart.
    const int64_t magnitude = bits & 0x7FFFFFFF;
    return bits < 0 ? -magnitude : magnitude;
}

// The tolerance follows the size of the values: near 1.0 ten steps are about 0.0000012, near 1000
// about 0.0006. The difference is taken in 64 bits because two values of opposite sign can lie
// further apart than 32 bits can hold.
bool WithinTenUlps(float a, float b)
{
    return std::llabs(OrderedBits(a) - OrderedBits(b)) <= 10;
}

// The handlers below may move or destroy transforms through messages, so the reported nodes are
// turned into transforms before any of them is processed.
void CollectRectTransforms(const TransformAccess* accesses, size_t count, dynamic_array<RectTransform*>& output)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (RectTransform* rect = AsRectTransform(accesses[i].hierarchy->transforms[accesses[i].index]))
            output.push_back(rect);
    }
}

// Lays each moved transform out again, since its anchors now refer to another parent's rect. The
// guard keeps message handlers called from here from starting a pull in the middle of the loop.
void OnParentChanged(const TransformAccess* accesses, uint32_t count)
{
    DepthGuard depth;
    dynamic_array<RectTransform*> moved(kMemTempAlloc);
    CollectRectTransforms(accesses, count, moved);
    for (size_t i = 0; i < moved.size(); ++i)
        moved[i]->UpdateRectAndChildren(true, nullptr);
}

void OnChildListChanged(const TransformAccess*, uint32_t)
{
    ++s_ChildListChanges;
}

// Pending moves are taken in while the old parent is still in place, because
// UpdateAnchoredPositionFromTransform measures the position against the current parent's rect.
// After the change the same local position would give an anchored position relative to the wrong
// rect.
void OnBeforeParentChanged(Vuruz::Component*, int32_t, const MessageData&)
{
    RectTransform::UpdateAllChangedRectTransforms();
}

void InitializeRectTransformClass()
{
    // Older data stored the anchored position under its former name.
    RegisterFieldRename("RectTransform", "m_Position", "m_AnchoredPosition");
    // Without a dispatch the index stays -1; GetOwnSystemBit then yields 0, and pulls find no
    // moves to read.
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        RectTransform::s_GlobalTChangeSystem = dispatch->RegisterSystemForType(
            "gRectTransformGlobalTChangeSystem", &TypeRecords::RectTransform, kTransformChangeWorldT);
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
    {
        s_ParentHierarchyChangeSystem =
            dispatch->RegisterSystemForType("gRectTransformParentHierarchyChangeSystem", &TypeRecords::RectTransform,
                                            kHierarchyChangeParent, &OnParentChanged);
        s_ChildListChangeSystem =
            dispatch->RegisterSystemForType("gRectTransformChildListChangeSystem", &TypeRecords::RectTransform,
                                            kHierarchyChangeChildren, &OnChildListChanged);
        // Changes made while nothing counted them must not go unseen.
        ++s_ChildListChanges;
    }
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::RectTransform,
                                                EngineMessages::OnBeforeTransformParentChanged,
                                                &OnBeforeParentChanged, nullptr);
    if (s_AnimationBindingHooks.create != nullptr)
        s_AnimationBindingHooks.create();
}

void CleanupRectTransformClass()
{
    if (s_AnimationBindingHooks.destroy != nullptr)
        s_AnimationBindingHooks.destroy();
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
    {
        // The indices are needed for unregistering, so they are set to -1 only afterwards.
        dispatch->UnregisterSystem(s_ParentHierarchyChangeSystem);
        dispatch->UnregisterSystem(s_ChildListChangeSystem);
    }
    s_ParentHierarchyChangeSystem = -1;
    s_ChildListChangeSystem = -1;
    ++s_ChildListChanges;
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->UnregisterSystem(RectTransform::s_GlobalTChangeSystem);
    RectTransform::s_GlobalTChangeSystem = -1;
}

// Initialising this constant is what installs the class hooks, before any set-up of the class can
// run through them. The constructor mentions it so that it counts as used.
const bool s_RectTransformHooksSet = SetNativeClassHooks(
    TypeRecords::RectTransform,
    NativeClassHooks{&NativeObjectFactory<RectTransform>, static_cast<int32_t>(sizeof(RectTransform)),
                     &InitializeRectTransformClass, nullptr, &CleanupRectTransformClass});

const Vector2f kCenter(0.5f, 0.5f);
const Vector2f kDefaultSize(100.0f, 100.0f);
} // namespace

void SetRectTransformHooks(const RectTransformHooks& hooks)
{
    s_Hooks = hooks;
}

const RectTransformHooks& GetRectTransformHooks()
{
    return s_Hooks;
}

void SetRectTransformAnimationBindingHooks(const RectTransformAnimationBindingHooks& hooks)
{
    s_AnimationBindingHooks = hooks;
}

bool RectTransformValuesEqual(const Vector2f& a, const Vector2f& b)
{
    return WithinTenUlps(a.x, b.x) && WithinTenUlps(a.y, b.y);
}

// The rect starts as zero and dirty, so the first GetRect computes it from the default fields. A
// null m_PulledHierarchy matches no live hierarchy, so the first pull cannot mistake the node for
// one already read.
RectTransform::RectTransform(MemLabelId label, ObjectCreationMode mode)
    : Transform(label, mode), m_Rect{0.0f, 0.0f, 0.0f, 0.0f}, m_AnchorMin(kCenter), m_AnchorMax(kCenter),
      m_AnchoredPosition(0.0f, 0.0f), m_SizeDelta(kDefaultSize), m_Pivot(kCenter), m_DrivingFromAnchors(0),
      m_RectDirty(1), m_PulledHierarchy(nullptr), m_PulledEpoch(0)
{
    (void)s_RectTransformHooksSet;
}

RectTransform::~RectTransform() {}

const Vuruz::Type* RectTransform::GetType() const
{
    return &TypeRecords::RectTransform;
}

const Vuruz::Type* RectTransform::GetStaticType()
{
    return &TypeRecords::RectTransform;
}

uint64_t GetRectTransformChildListChangeCount()
{
    return s_ChildListChangeSystem >= 0 ? s_ChildListChanges : 0;
}

int32_t RectTransform::GetParentHierarchyChangeSystem()
{
    return s_ParentHierarchyChangeSystem;
}

uint64_t RectTransform::GetPulledNodeCount()
{
    return s_PulledNodes;
}

// --- Lifecycle --------------------------------------------------------------------------------------

void RectTransform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Transform::AwakeFromLoad(mode);
    // A tree whose links form a cycle gets no hierarchy; there is no node to lay out.
    if (GetTransformHierarchyNoSync() == nullptr)
        return;
    DepthGuard depth;
    if ((mode & kAwakeFromLoadActivation) != 0)
        PullTransformChanges(true);
    // True when any of the bits 1, 4 or 8 is set: a mode of 2 gives 2 & 0xd = 0 and sends
    // messages, a mode of 3 gives 1 and does not.
    const bool quiet = (mode & 0xd) != 0;
    // While this is 1, the loaded layout fields win: if a message handler causes
    // UpdateAnchoredPositionFromTransform to run on this transform, it places the transform from
    // the fields instead of overwriting them.
    m_DrivingFromAnchors = 1;
    UpdateRectAndChildren(!quiet, nullptr);
    m_DrivingFromAnchors = 0;
    if (mode == kAwakeFromLoadActivation || !quiet)
        SendReapplyDrivenProperties();
}

// Only stores values and marks the rect dirty; the layout itself waits until the rect is next
// asked for or updated.
void RectTransform::ResetFields()
{
    Transform::ResetFields();
    m_AnchorMin = kCenter;
    m_AnchorMax = kCenter;
    m_SizeDelta = kDefaultSize;
    m_Pivot = kCenter;
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_RectDirty = 1;
}

void RectTransform::Reset()
{
    Transform::Reset();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || s_Hooks.findSprite == nullptr)
        return;
    RectTransformSpriteInfo sprite = {};
    const RectTransformSpriteLookup found = s_Hooks.findSprite(*gameObject, sprite);
    if (found == kRectTransformNoSpriteRenderer)
        return;
    if (found == kRectTransformSpriteRendererWithoutSprite)
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    // Converts the sprite's size from pixels to units: 200 by 100 pixels at 100 pixels per unit
    // give a size delta of (2, 1).
    const Vector2f size(sprite.rectWidth / sprite.pixelsPerUnit, sprite.rectHeight / sprite.pixelsPerUnit);
    SetSizeDelta(size);
    // The pivot divides by the size, so a sprite with no width or no height keeps the pivot it
    // has.
    if (size.x != 0.0f && size.y != 0.0f)
    {
        // The pivot is the place of the sprite's origin within its bounds, as a fraction of the
        // size. With size (2, 1), bounds centre (0.5, 0) and extent (1, 0.5), the minimum is
        // (-0.5, -0.5) and the pivot becomes (0.25, 0.5).
        const float minX = sprite.boundsCenter.x - sprite.boundsExtent.x;
        const float minY = sprite.boundsCenter.y - sprite.boundsExtent.y;
        SetPivot(Vector2f(-minX / size.x, -minY / size.y));
    }
}

void RectTransform::Deactivate(DeactivateOperation operation)
{
    Transform::Deactivate(operation);
    if (operation == kDeactivateComponentRemoved)
        BroadcastMessageAny(EngineMessages::OnRectTransformRemoved, MessageData());
    SendReapplyDrivenProperties();
}

// Unlike ResetFields, this does not assign m_AnchoredPosition. Reset comes last because it may
// replace the default size and pivot with those of a sprite.
void RectTransform::ResetLayoutDefaults()
{
    m_AnchorMin = kCenter;
    m_AnchorMax = kCenter;
    m_SizeDelta = kDefaultSize;
    m_Pivot = kCenter;
    m_RectDirty = 1;
    Reset();
}

template <class TransferFunction> void RectTransform::TransferFields(TransferFunction& transfer)
{
    Transform::TransferFields(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_AnchorMax, "m_AnchorMax", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_SizeDelta, "m_SizeDelta", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_Pivot, "m_Pivot", kTransferUsingFlowMappingStyle);
    // m_Rect is derived and not transferred, so after a read it no longer belongs to the fields
    // and has to be computed again.
    if (IsReadingTransfer<TransferFunction>::value)
        m_RectDirty = 1;
}
IMPLEMENT_OBJECT_TRANSFER(RectTransform)

// --- Layout -----------------------------------------------------------------------------------------

RectTransform::Rect RectTransform::GetParentRect()
{
    // With no parent, or a parent that is a plain transform, the zero rect puts both anchors at
    // the parent's origin, and the size delta alone gives the size.
    RectTransform* parent = AsRectTransform(GetParent());
    if (parent == nullptr)
        return Rect{0.0f, 0.0f, 0.0f, 0.0f};
    // A dirty parent is laid out first, and its own layout asks its parent in the same way, so
    // dirtiness is resolved from the top down. This also visits the parent's children, including
    // this transform, before the call returns.
    if (parent->m_RectDirty != 0)
        parent->UpdateRectAndChildren(false, nullptr);
    return parent->m_Rect;
}

// Anchors are fractions of the parent's rect. For a parent with x = -50 and width 200, anchors of
// 0.25 and 0.75 give references at 0 and 100. Anchors outside 0 to 1 are not clamped and land
// outside the rect.
void RectTransform::GetAnchorReferences(Vector2f& referenceMin, Vector2f& referenceMax)
{
    const Rect p = GetParentRect();
    referenceMin = Vector2f(p.x + p.width * m_AnchorMin.x, p.y + p.height * m_AnchorMin.y);
    referenceMax = Vector2f(p.x + p.width * m_AnchorMax.x, p.y + p.height * m_AnchorMax.y);
}

// Finds the pivot's place in the parent's space. With references 0 and 100, anchored position 10
// and pivot 0.5, x is 0 + 10 + 100 * 0.5 = 60. The size delta plays no part.
Vector2f RectTransform::GetLocalPositionFromAnchors()
{
    Vector2f refMin, refMax;
    GetAnchorReferences(refMin, refMax);
    const Vector2f span = refMax - refMin;
    return Vector2f(refMin.x + m_AnchoredPosition.x + span.x * m_Pivot.x,
                    refMin.y + m_AnchoredPosition.y + span.y * m_Pivot.y);
}

// The size is the anchor span plus the size delta. Continuing with a size delta of 20, x is 0 + 10
// - 20 * 0.5 = 0 and the width is 120; the pivot then lies at 0 + 120 * 0.5 = 60, the same point
// that GetLocalPositionFromAnchors gives.
RectTransform::Rect RectTransform::GetRectInParentSpace()
{
    Vector2f refMin, refMax;
    GetAnchorReferences(refMin, refMax);
    const Vector2f span = refMax - refMin;
    return Rect{refMin.x + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x,
                refMin.y + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y, m_SizeDelta.x + span.x,
                m_SizeDelta.y + span.y};
}

// The layout is two-dimensional, so z is kept as the transform has it.
Vector3f RectTransform::GetDesiredLocalPosition()
{
    const Vector2f xy = GetLocalPositionFromAnchors();
    return Vector3f(xy.x, xy.y, GetLocalPosition().z);
}

// Updates this node only and returns a mask of UpdateRectResult; UpdateRectAndChildren uses
// kRectChanged to decide whether to go on.
uint32_t RectTransform::UpdateRect()
{
    uint32_t result = 0;
    const Vector3f desired = GetDesiredLocalPosition();
    if (!(GetLocalPosition() == desired))
    {
        // The own system must not hear of its own write, or the next pull would undo the layout.
        SetLocalPositionExcluding(desired, GetOwnSystemBit());
        QueueChanges();
        result |= kLocalPositionChanged;
    }
    const Rect inParent = GetRectInParentSpace();
    // Moves the rect so that the pivot is the origin: a width of 120 with pivot 0.5 gives x = -60.
    // The anchored position drops out here, so moving a transform without resizing it leaves its
    // rect equal.
    const Rect rect{-inParent.width * m_Pivot.x, -inParent.height * m_Pivot.y, inParent.width, inParent.height};
    if (rect != m_Rect)
    {
        m_Rect = rect;
        result |= kRectChanged;
    }
    // Must be cleared before the children are visited: each child asks GetParentRect, which would
    // otherwise lay this parent out again and recurse without end.
    m_RectDirty = 0;
    return result;
}

// Children depend on this rect and not on this position, so an unchanged rect ends the descent
// without a message. An explicit rect is stored as given, with no change to the local position or
// the dirty flag. Children are laid out before this transform sends its own message, so its
// handlers see them up to date. A child that is a plain transform stops the descent on its branch.
void RectTransform::UpdateRectAndChildren(bool sendMessage, const Rect* explicitRect)
{
    if (explicitRect != nullptr)
    {
        if (*explicitRect == m_Rect)
            return;
        m_Rect = *explicitRect;
    }
    else if ((UpdateRect() & kRectChanged) == 0)
    {
        return;
    }
    // Message handlers of the children may change the child list, so its size is read each time.
    for (size_t i = 0; i < GetChildrenCount(); ++i)
    {
        if (RectTransform* child = AsRectTransform(GetChildrenInternal()[i]))
            child->UpdateRectAndChildren(sendMessage, nullptr);
    }
    if (sendMessage)
        SendMessageAny(EngineMessages::OnRectTransformDimensionsChange, MessageData());
}

void RectTransform::PullTransformChanges(bool sendMessage)
{
    // Callers hold a DepthGuard, so depth 1 is the outermost call and anything higher is nested.
    if (UpdateDepth > 1)
        return;
    // The fence is synced in place: nearly every pull ends at the test below, which needs neither
    // the node's index nor a call for it.
    if (TransformHierarchy* synced = GetTransformHierarchyNoSync())
        if (!synced->fence.IsEmpty())
            ::SyncFence(synced->fence);
    TransformHierarchy* const pulled = GetTransformHierarchyNoSync();
    if (pulled == nullptr)
        return;
    const uint64_t bit = GetOwnSystemBit();
    TransformHierarchy& hierarchy = *pulled;
    // The combined mask covers every node's changed bits: without the own bit no node has a move to
    // read, and most reads find nothing waiting.
    if ((hierarchy.combinedSystemChanged & bit) == 0 ||
        (m_PulledHierarchy == &hierarchy && m_PulledEpoch == hierarchy.changeEpoch))
    {
        // Nothing ran since the fence was synced, so the hierarchy is queued as QueueChanges would,
        // without syncing again; one without a changed system has nothing to queue.
        if (hierarchy.combinedSystemChanged != 0)
            if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
                if (!dispatch->IsQueued(hierarchy))
                    dispatch->QueueChangedHierarchy(hierarchy);
        return;
    }
    PullMoves(hierarchy, bit, sendMessage);
}

// Out of line, so that the reads that find nothing waiting need no frame for it.
__attribute__((noinline)) void RectTransform::PullMoves(TransformHierarchy& hierarchy, uint64_t bit, bool sendMessage)
{
    // Taken before the walk: a move made by a message handler during it counts as a new mark.
    m_PulledHierarchy = &hierarchy;
    // A later pull compares this count with the hierarchy's and skips the walk while they are
    // equal, even if the combined mask still holds the own bit because the walk began below the
    // root.
    m_PulledEpoch = hierarchy.changeEpoch;
    // Climbs for as long as the direct parent is marked. If A and its child B are both marked and
    // B is read, the walk starts at A, so A is brought up to date before B is measured against it.
    int32_t top = static_cast<int32_t>(GetTransformIndex());
    while (hierarchy.parentIndices[top] >= 0 && (hierarchy.systemChanged[hierarchy.parentIndices[top]] & bit) != 0)
        top = hierarchy.parentIndices[top];
    // From the root the walk clears every node, so the reads after it need not walk again. Cleared
    // first: a move made by a message handler during the walk sets it back.
    if (top == 0)
        hierarchy.combinedSystemChanged &= ~bit;
    // The count bounds the walk to the subtree of top, counting top itself; the test on node also
    // ends it where the chain of next indices runs out.
    const uint32_t count = hierarchy.deepChildCount[top];
    int32_t node = top;
    for (uint32_t n = 0; n < count && node >= 0; ++n)
    {
        ++s_PulledNodes;
        const bool changed = (hierarchy.systemChanged[node] & bit) != 0;
        // Cleared before the node is processed, so that a handler that moves it again sets a new
        // mark, which a later pull can find.
        hierarchy.systemChanged[node] &= ~bit;
        Transform* transform = hierarchy.transforms[node];
        if (changed && IsExactlyRectTransform(transform))
            static_cast<RectTransform*>(transform)->UpdateAnchoredPositionFromTransform(sendMessage);
        node = hierarchy.nextIndices[node];
    }
    QueueChanges();
}

// The inverse of GetLocalPositionFromAnchors: with references 0 and 100, pivot 0.5 and a local x
// of 70, the anchored x becomes 70 - 50 = 20. With sendMessage it goes through the setter, which
// ignores differences within the tolerance and updates the layout; otherwise the field is simply
// stored.
void RectTransform::UpdateAnchoredPositionFromTransform(bool sendMessage)
{
    Vector3f p = GetLocalPosition();
    // The fields take precedence for this one call: the position is written from them, without
    // marking the own system, and the flag is dropped. The calculation below then arrives back at
    // the stored anchored position, apart from rounding.
    if (m_DrivingFromAnchors == 1)
    {
        const Vector2f q = GetLocalPositionFromAnchors();
        SetLocalPositionExcluding(Vector3f(q.x, q.y, p.z), GetOwnSystemBit());
        m_DrivingFromAnchors = 0;
        p.x = q.x;
        p.y = q.y;
    }
    Vector2f refMin, refMax;
    GetAnchorReferences(refMin, refMax);
    const Vector2f span = refMax - refMin;
    const Vector2f anchored(p.x - (refMin.x + span.x * m_Pivot.x), p.y - (refMin.y + span.y * m_Pivot.y));
    if (sendMessage)
        SetAnchoredPosition(anchored);
    else
        m_AnchoredPosition = anchored;
}

// Takes in moves first, then computes the rect if it is dirty, without sending dimension messages
// for that computation.
RectTransform::Rect RectTransform::GetRect()
{
    DepthGuard depth;
    PullTransformChanges(true);
    if (m_RectDirty != 0)
        UpdateRectAndChildren(false, nullptr);
    return m_Rect;
}

void RectTransform::UpdateAllChangedRectTransforms()
{
    // An index of -1 names no system whose bits could be expanded.
    if (s_GlobalTChangeSystem < 0 || GetTransformChangeDispatch() == nullptr)
        return;
    dynamic_array<TransformAccess> accesses(kMemTempAlloc);
    ExpandBitsToArray(s_GlobalTChangeSystem, accesses);
    dynamic_array<RectTransform*> changed(kMemTempAlloc);
    CollectRectTransforms(accesses.data(), accesses.size(), changed);
    for (size_t i = 0; i < changed.size(); ++i)
    {
        changed[i]->UpdateAnchoredPositionFromTransform(true);
        changed[i]->QueueChanges();
    }
}

// --- Re-parenting support ---------------------------------------------------------------------------

void RectTransform::GetWorldPositionAndRectSize(Vector3f& worldPosition, Vector2f& size)
{
    // Meant to be called before a change of parent, with the results handed to
    // RestoreWorldPositionAndRectSize afterwards. GetRect below runs at depth 2 and does not pull
    // again, so the pull has to happen here.
    DepthGuard depth;
    PullTransformChanges(true);
    const Rect rect = GetRect();
    size = Vector2f(rect.width, rect.height);
    worldPosition = GetPosition();
}

void RectTransform::RestoreWorldPositionAndRectSize(const Vector3f& worldPosition, const Vector2f& size,
                                                    bool sendMessage)
{
    DepthGuard depth;
    // The anchor span is fixed by the parent, so the whole difference in size goes into the size
    // delta: if the rect is now 150 wide and should be 120, the size delta drops by 30.
    const Rect inParent = GetRectInParentSpace();
    m_SizeDelta += size - Vector2f(inParent.width, inParent.height);
    // Places the transform where its fields put it under the current parent, so that the offset
    // below is measured from that position.
    UpdateRect();
    const Vector3f offset = worldPosition - GetPosition();
    // The anchored position lives in the parent's space; a root's parent space is world space, so its
    // own world-to-local matrix (which holds its own rotation and scale) must not be applied.
    Vector3f local = offset;
    if (Transform* parent = GetParent())
        local = parent->GetWorldToLocalMatrix().MultiplyVector3(offset);
    // The anchored position enters the local position unscaled, so the offset in the parent's
    // space can be added directly. Its z part is not used.
    m_AnchoredPosition.x += local.x;
    m_AnchoredPosition.y += local.y;
    UpdateRectAndChildren(sendMessage, nullptr);
}

// --- Driven properties and layout setters -----------------------------------------------------------

void RectTransform::SendReapplyDrivenProperties()
{
    if (!IsManagerContextSlotSet(ManagerContext::kMonoManager) || s_Hooks.sendReapplyDrivenProperties == nullptr)
        return;
    s_Hooks.sendReapplyDrivenProperties(*this);
}

void RectTransform::SetDriver(Object*) {}

void RectTransform::SetDrivenPropertyMask(int32_t) {}

Object* RectTransform::GetDriver() const
{
    return nullptr;
}

// Common path of the five setters; field must be a member of this transform. A value within the
// tolerance is dropped, not stored, and causes no layout. A changed anchored position moves the
// transform but leaves its rect alone, so no dimension message follows.
bool RectTransform::SetLayoutField(Vector2f& field, const Vector2f& value)
{
    DepthGuard depth;
    // Has to come before the comparison and the store: a pending move may rewrite
    // m_AnchoredPosition, and if it were read later it would overwrite the value set here.
    PullTransformChanges(true);
    if (RectTransformValuesEqual(field, value))
        return false;
    field = value;
    UpdateRectAndChildren(true, nullptr);
    return true;
}

bool RectTransform::SetAnchorMin(const Vector2f& value)
{
    return SetLayoutField(m_AnchorMin, value);
}

bool RectTransform::SetAnchorMax(const Vector2f& value)
{
    return SetLayoutField(m_AnchorMax, value);
}

bool RectTransform::SetAnchoredPosition(const Vector2f& value)
{
    return SetLayoutField(m_AnchoredPosition, value);
}

bool RectTransform::SetSizeDelta(const Vector2f& value)
{
    return SetLayoutField(m_SizeDelta, value);
}

bool RectTransform::SetPivot(const Vector2f& value)
{
    return SetLayoutField(m_Pivot, value);
}

void RectTransform::PullForRead()
{
    // Raises the depth to 1 for an outermost read, so that layout getters called by message
    // handlers during the pull return the stored value at once.
    DepthGuard depth;
    PullTransformChanges(true);
}
