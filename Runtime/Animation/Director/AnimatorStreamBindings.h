#pragma once
// The handles that name transforms and properties read and written through the Animator's
// animation stream, their resolution against the Animator's avatar skeleton and bindings, and the
// hidden default-values clip whose curves make the Animator bind every streamed value.
#include <cstdint>
#include <vector>
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/animcore/Skeleton.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class AnimationClip;
class MonoScript;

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

class AnimatorStreamBindings
{
public:
    // Context for the warnings (the Animator's instance id).
    explicit AnimatorStreamBindings(int32_t context = 0) : m_Context(context) {}

    std::vector<AnimatorStreamHandle>& GetHandles() { return m_Handles; }
    const std::vector<AnimatorStreamHandle>& GetHandles() const { return m_Handles; }
    // Adding a handle marks the default-values clip for a rebuild.
    AnimatorStreamHandle& AddHandle(const AnimatorStreamHandle& handle);
    bool IsClipDirty() const { return m_ClipDirty != 0; }

    // Every handle to -1 first, then each resolved.
    void ResolveStreamHandles(const AnimatorStreamAvatarBindings& avatar);
    void ResolveHandle(AnimatorStreamHandle& handle, const AnimatorStreamAvatarBindings& avatar) const;

    // With handles and the clip marked dirty: the clip (made on demand, hide flags 61) is emptied and
    // gets one two-key curve per handle, then its curve caches are rebuilt. The clip, or null.
    AnimationClip* GetDefaultValuesClip();
    // Deletes the clip.
    void ReleaseStreamBindings();

private:
    // A std::vector: the handles hold strings, which dynamic_array cannot move by byte copy.
    std::vector<AnimatorStreamHandle> m_Handles;
    int32_t m_Context;
    AnimationClip* m_DefaultValuesClip = nullptr;
    uint8_t m_ClipDirty = 0;
};
