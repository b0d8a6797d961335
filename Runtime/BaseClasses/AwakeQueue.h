#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/DynamicArray.h"

// Objects to wake after loading, activation or cloning. Each object goes to the bucket its class
// selects (game objects 1, transforms 2, script components last, other classes between), so that
// AwakeAll wakes transforms before the components that read them and scripts after everything.
// The loader's queue builds on this one; the activation pass only needs the order and the
// re-resolution of each entry by instance ID.
class AwakeQueue
{
public:
    static constexpr int kBucketCount = 19;
    static constexpr int kGameObjectBucket = 1;
    static constexpr int kTransformBucket = 2;
    static constexpr int kOtherBucket = 3;
    static constexpr int kScriptBucket = 18;

    explicit AwakeQueue(MemLabelId label = kMemTempAlloc);
    AwakeQueue(const AwakeQueue&) = delete;
    AwakeQueue& operator=(const AwakeQueue&) = delete;

    void Reserve(size_t count);
    void Add(Object& object);
    // Walks the buckets in order; an object destroyed since it was added is skipped.
    void AwakeAll(AwakeFromLoadMode mode);

    size_t GetCount() const;
    static int GetBucketOfType(const Vuruz::Type* type);

private:
    struct Item
    {
        Object* object;
        int32_t instanceID;
        const Vuruz::Type* type;
    };
    dynamic_array<Item> m_Buckets[kBucketCount];
};
