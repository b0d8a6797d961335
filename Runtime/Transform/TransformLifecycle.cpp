/*
 * Moves a transform's pose between its staging fields and its node in the hierarchy block, and
 * handles load, teardown and repair around that. Loading asks for a hierarchy when there is none,
 * pushes the staged pose into the node for an inactive load, then offers an unlisted root to a
 * scene through the installed hooks. Cleanup reports and frees the whole block. The consistency
 * check repairs the staging fields and the child list, not the node, so a repaired pose reaches
 * the node only through a later copy.
 */
#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Transform/TransformSceneHooks.h"

namespace
{
// Infinite or NaN: every exponent bit set.
void ZeroIfNotFinite(float& value)
{
    // The test runs on a copied integer, so it holds even where the compiler may assume finite
    // math. 1.0f is 0x3F800000 and passes; infinity is 0x7F800000 and becomes 0.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    if ((bits & 0x7F800000u) == 0x7F800000u)
        value = 0.0f;
}
} // namespace

void Transform::CopyTRSFromHierarchy()
{
    SyncFence();
    const TransformTRS& trs = m_Hierarchy->localTransforms[m_Index];
    m_LocalPosition = trs.GetTranslation();
    m_LocalRotation = trs.GetRotation();
    m_LocalScale = trs.GetScale();
}

void Transform::CopyTRSToHierarchy()
{
    SyncFence();
    SetNodeTRS(*m_Hierarchy, m_Index, m_LocalPosition, m_LocalRotation, m_LocalScale);
}

void Transform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Vuruz::Component::AwakeFromLoad(mode);
    if (m_Hierarchy == nullptr)
        RebuildTransformHierarchy();
    // The rebuild is not taken to have given a node, so the pointer is tested again before it is
    // used.
    SyncFence();
    if (mode == kAwakeFromLoadInactive && m_Hierarchy != nullptr)
    {
        // The loaded staging values replace whatever the node held, so every listener must hear of it.
        TransformHierarchy& hierarchy = *m_Hierarchy;
        CopyTRSToHierarchy();
        // The world bits go to the node and its descendants, since a new local pose moves the
        // whole subtree. The local bits go to the node alone, as the descendants' own local values
        // stay the same.
        const uint64_t world = hierarchy.globalTSystems | hierarchy.globalRSystems | hierarchy.globalSSystems;
        MarkNodeAndDescendantsChanged(hierarchy, m_Index, hierarchy.selfLocalSystems | world, world);
        if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
            dispatch->QueueChangedHierarchy(hierarchy);
    }
    if (m_SceneRootNode.IsInList() || m_Father != nullptr || IsPersistent())
        return;
    const TransformSceneHooks& hooks = GetTransformSceneHooks();
    if (hooks.sceneForNewRoot == nullptr || hooks.addRootToScene == nullptr)
        return;
    RuntimeScene* scene = hooks.sceneForNewRoot();
    if (scene == nullptr)
        return;
    // The root is linked before the callback runs, and the null old scene tells the callback that
    // it came from nowhere.
    hooks.addRootToScene(*scene, *this);
    GameObject* gameObject = GetGameObjectPtr();
    if (hooks.moveRootObject != nullptr && gameObject != nullptr)
        hooks.moveRootObject(*gameObject, scene, nullptr);
}

void Transform::MainThreadCleanup()
{
    Vuruz::Component::MainThreadCleanup();
    if (m_Father == nullptr)
        RemoveFromSceneRoots();
    // Kept in a local because the loop below clears m_Hierarchy when it reaches this transform's
    // own node.
    TransformHierarchy* hierarchy = m_Hierarchy;
    if (hierarchy == nullptr)
        return;
    SyncFence();
    // The whole block is freed below, so every node of it is reported, while the links still hold.
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        dispatch->DispatchSubtree(*hierarchy, 0, kHierarchyChangeDestroyed);
    // Whoever is left in the block must not keep pointing into freed memory.
    for (int32_t i = 0; i >= 0; i = hierarchy->nextIndices[i])
    {
        if (Transform* transform = hierarchy->transforms[i])
            transform->SetHierarchyInternal(nullptr, 0);
        hierarchy->transforms[i] = nullptr;
    }
    DestroyTransformHierarchy(hierarchy);
}

void Transform::CheckConsistency()
{
    Vuruz::Component::CheckConsistency();
    SyncFence();

    float* values[10] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                         &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z,
                         &m_LocalScale.x,    &m_LocalScale.y,    &m_LocalScale.z};
    // Must run before the length is taken: one NaN component would make the length NaN, and the
    // division would spread it to all four.
    for (float* value : values)
        ZeroIfNotFinite(*value);

    Quaternionf& q = m_LocalRotation;
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A quaternion this short has no usable direction and becomes the identity. Otherwise (0, 0,
    // 0, 2) has length 2 and becomes (0, 0, 0, 1), while a length within 1e-5 of 1 is left
    // untouched.
    if (length < 1e-5f)
        q = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    else if (!(std::fabs(length - 1.0f) < 1e-5f))
        q = Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);

    // Mends a link that only this side knows: the father gets the child at the end of its list.
    if (m_Father != nullptr && m_Father->FindChildSlot(this) == m_Father->m_Children.end())
        m_Father->m_Children.push_back(this);

    // The index advances only past a child that is kept, because an erase shifts the next entry
    // into the same slot.
    size_t i = 0;
    while (i < m_Children.size())
    {
        Transform* child = m_Children[i];
        if (child == nullptr)
        {
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->m_Father != nullptr && child->m_Father != this)
        {
            ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        bool duplicated = false;
        // The first link is the one that stays: A, B, A becomes A, B. The flag gives one report
        // per child, however many copies went.
        for (size_t later = i + 1; later < m_Children.size();)
        {
            if (m_Children[later] == child)
            {
                m_Children.erase(m_Children.begin() + later);
                duplicated = true;
            }
            else
            {
                ++later;
            }
        }
        if (duplicated)
            ErrorStringObject("CheckConsistency: Transform child is linked multiple times to parent; removed "
                              "extraneous links from parent",
                              child->GetInstanceID());
        ++i;
    }
}
