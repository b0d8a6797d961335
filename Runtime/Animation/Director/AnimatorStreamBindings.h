#pragma once
// The handles that name transforms and properties read and written through the Animator's
// animation stream, their resolution against the Animator's avatar skeleton and bindings, and the
// hidden default-values clip whose curves make the Animator bind every streamed value.
#include <cstdint>
#include <vector>
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/animcore/Skeleton.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class AnimationClip;
class MonoScript;
class Object;
class Transform;
struct TransformHierarchy;

enum AnimatorStreamTransformKind : int32_t
{
    kStreamTransformNone = 0,
    kStreamTransformPosition = 1,
    kStreamTransformRotation = 2,
    kStreamTransformScale = 3,
    kStreamTransformRotationOther = 4,
};

struct AnimatorStreamHandle
{
    // Path hash in the high word, attribute hash in the low word.
    uint64_t key = 0;
    int32_t transformKind = kStreamTransformNone;
    core::string path;
    core::string propertyName;
    // The bound component's class (Transform for transform handles) and its script.
    const Vuruz::Type* klass = nullptr;
    PPtr<MonoScript> script;
    // 5 to 11 as the binding cache names them; 8 never resolves.
    int32_t bindingKind = 0;
    int32_t resolvedIndex = -1;
    int32_t skeletonIndex = -1;
};

inline uint64_t MakeAnimatorStreamKey(uint32_t pathHash, uint32_t attributeHash)
{
    return (static_cast<uint64_t>(pathHash) << 32) | attributeHash;
}

// What the handles resolve against: the avatar's skeleton with the value index of each node's
// position, rotation and scale (-1 none), and the Animator's binding lists.
struct AnimatorStreamAvatarBindings
{
    const animcore::Skeleton* skeleton = nullptr;
    const int32_t* nodePositionIndex = nullptr;
    const int32_t* nodeRotationIndex = nullptr;
    const int32_t* nodeScaleIndex = nullptr;
    const AnimationSetBindings* bindings = nullptr;
};

// A transform read and written by the evaluation jobs through its hierarchy.
struct AnimatorStreamTransform
{
    Transform* transform = nullptr;
    TransformHierarchy* hierarchy = nullptr;
    uint32_t index = 0;
};

// A property read before and written after the evaluation, bound on the component's game object.
struct AnimatorStreamProperty
{
    animcore::GenericBinding binding;
    int32_t flags = 0;
    BoundCurve bound;
    Object* target = nullptr;
    Transform* component = nullptr;
    // Floats as they are; integers, booleans and object references as float.
    float value = 0.0f;
    uint8_t dirty = 0;
};

class AnimatorStreamBindings
{
public:
    // Context for the warnings (the Animator's instance id).
    explicit AnimatorStreamBindings(int32_t context = 0) : m_Context(context) {}
    // The objects it listens to hold this record's address.
    AnimatorStreamBindings(const AnimatorStreamBindings&) = delete;
    AnimatorStreamBindings& operator=(const AnimatorStreamBindings&) = delete;
    ~AnimatorStreamBindings();

    std::vector<AnimatorStreamHandle>& GetHandles() { return m_Handles; }
    const std::vector<AnimatorStreamHandle>& GetHandles() const { return m_Handles; }
    // Adding a handle marks the default-values clip for a rebuild.
    AnimatorStreamHandle& AddHandle(const AnimatorStreamHandle& handle);
    bool IsClipDirty() const { return m_ClipDirty != 0; }

    std::vector<AnimatorStreamTransform>& GetTransforms() { return m_Transforms; }
    std::vector<AnimatorStreamProperty>& GetProperties() { return m_Properties; }
    // Entries get their access on the next RefreshStreamAccess. Both return the entry's index.
    size_t AddTransform(Transform& transform);
    size_t AddProperty(const animcore::GenericBinding& binding, Transform& component);

    // Every handle to -1 first, then each resolved; then RefreshStreamAccess.
    void ResolveStreamHandles(const AnimatorStreamAvatarBindings& avatar);
    void ResolveHandle(AnimatorStreamHandle& handle, const AnimatorStreamAvatarBindings& avatar) const;

    // With handles and the clip marked dirty: the clip (made on demand, hide flags 61) is emptied and
    // gets one two-key curve per handle, then its curve caches are rebuilt. The clip, or null.
    AnimationClip* GetDefaultValuesClip();
    // Deletes the clip, detaches from every transform and property target and empties both lists.
    void ReleaseStreamBindings();

    // The transforms' hierarchy and index (after their pending jobs), then each property bound again.
    void RefreshStreamAccess();
    // The transform part only, before the evaluation jobs read it.
    void RefreshTransformAccess();
    // Each readable property's current value into its record.
    void ReadStreamProperties();
    // Each dirty readable record's value into its property; then every transform's hierarchy is
    // marked as moved from its root, since the jobs wrote its nodes without marking them.
    void WriteStreamProperties();
    // Whether WriteStreamProperties has nothing to write nor mark.
    bool WritesNothing() const { return m_Properties.empty() && m_Transforms.empty(); }

private:
    static void OnObjectEvent(void* userData, Object* sender, int32_t eventCode);
    void Listen(Object& object);
    void ObjectDestroyed(Object& object);
    void Detach();

    // A std::vector: the handles hold strings, which dynamic_array cannot move by byte copy.
    std::vector<AnimatorStreamHandle> m_Handles;
    std::vector<AnimatorStreamTransform> m_Transforms;
    std::vector<AnimatorStreamProperty> m_Properties;
    int32_t m_Context;
    AnimationClip* m_DefaultValuesClip = nullptr;
    uint8_t m_ClipDirty = 0;
};
