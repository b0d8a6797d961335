#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/DynamicArray.h"

// Objects to wake after loading, activation or cloning. Each object goes to the queue its class
// selects (managers 0, game objects 1, transforms 2, assets, components, scripts 18), so that
// transforms wake before the components that read them and scripts after everything.
class AwakeQueue
{
public:
    enum Queue : int
    {
        kManagerQueue = 0,
        kGameObjectQueue = 1,
        kTransformQueue = 2,
        kTextureQueue = 3,
        kShaderQueue = 4,
        kMaterialQueue = 5,
        kOtherAssetQueue = 7,
        kCanvasQueue = 8,
        kRigidbodyQueue = 11,
        kCollider2DQueue = 13,
        kComponentQueue = 14,
        kAnimatorQueue = 15,
        kScriptQueue = 18,
        kQueueCount = 19,
    };
    // Earlier names, kept for the activation pass.
    static constexpr int kBucketCount = kQueueCount;
    static constexpr int kGameObjectBucket = kGameObjectQueue;
    static constexpr int kTransformBucket = kTransformQueue;
    static constexpr int kOtherBucket = kOtherAssetQueue;
    static constexpr int kScriptBucket = kScriptQueue;

    // The scripting host's awake-order value of a class; kQueueCount means it has none.
    typedef int (*TypeQueueFunction)(const Vuruz::Type* type);
    // The execution-order key of a script object, for AwakeAllInScriptOrder.
    typedef int (*ExecutionOrderFunction)(Object& object);
    // Installed by the scripting host at its start-up; null removes it.
    static void SetTypeQueueFunction(TypeQueueFunction function);
    static void SetExecutionOrderFunction(ExecutionOrderFunction function);

    explicit AwakeQueue(MemLabelId label = kMemTempAlloc);
    AwakeQueue(const AwakeQueue&) = delete;
    AwakeQueue& operator=(const AwakeQueue&) = delete;

    // Room for count items in each queue from 1 to 18 that an item goes to, taken as its first item
    // comes: a load fills few of the queues, and room in all of them was 18 times the batch.
    void Reserve(size_t count);
    void Add(Object& object);
    // The same for a caller that knows the object's ID and runtime type index (an index of no type
    // falls back to the object's): the object itself is not read.
    void Add(Object& object, int32_t instanceID, RuntimeTypeIndex typeIndex);
    // Puts each queue in ascending instance IDs, the order AwakeAll wakes them in. A load makes its
    // objects in that order, so later walks then reach them in the order they lie in memory.
    void SortByInstanceID();
    // Registers every queued object in the instance-ID map, under the object-creation lock.
    void RegisterAll();
    // Sorted by instance ID per queue; game objects wake with SendMessage warnings on, and after a
    // load (mode 3) recompute their active state on first use. An object destroyed since it was
    // added is skipped.
    void AwakeAll(AwakeFromLoadMode mode);
    // The activation pass: queue order, each queue in add order, so components wake in their game
    // object's order.
    void AwakeAllInAddOrder(AwakeFromLoadMode mode);
    // The load-time repairs of every queued object, in queue order, before the objects wake;
    // SendMessage warns meanwhile.
    void CheckConsistencyAll();
    // For instantiated objects: add order, scripts by execution order (ties: higher ID first).
    void AwakeAllInScriptOrder(AwakeFromLoadMode mode);
    // The transform library owns hierarchies: the start-up hook passes its builder, called for
    // every queued transform (it skips those that already have one).
    void EnsureTransformHierarchies(void (*ensureHierarchy)(Object& transform));

    // Forgets every queued object (they are not touched).
    void Clear();
    size_t GetCount() const;
    // The room the queues hold, in items.
    size_t GetCapacity() const;
    // The instance IDs of one queue in its current order.
    void GetInstanceIDs(int queue, dynamic_array<int32_t>& result) const;
    // The objects of one queue in its current order; a loading thread's are not yet in the ID map.
    void GetObjects(int queue, dynamic_array<Object*>& result) const;
    static int GetBucketOfType(const Vuruz::Type* type);

private:
    void AddOfType(Object& object, int32_t instanceID, const Vuruz::Type* type);
    struct Item
    {
        Object* object;
        int32_t instanceID;
        // The type's index (none: kMaxRuntimeTypeCount or above), not the type: 16 bytes an item,
        // since a large load's queue and its sort scratch are fresh memory.
        RuntimeTypeIndex typeIndex;
    };
    void AwakeQueueItems(int queue, AwakeFromLoadMode mode);
    // Visits the items' objects in order: each is looked up by its ID (lookup) unless the map still
    // holds every item, and the map entries and objects a few items ahead are asked for early.
    template <class Lookup, class Visit> void VisitItems(dynamic_array<Item>& items, Lookup lookup, Visit visit);
    // Whether the map still holds every item's object under its ID: nothing was removed from the map
    // or given to another object since RegisterAll entered them all. The walks then skip the look-up.
    bool ItemsStillRegistered() const;

    dynamic_array<Item> m_Buckets[kQueueCount];
    // Set by RegisterAll with the map's change count before it started; cleared by Add and Clear.
    bool m_AllRegistered = false;
    // Every item came with its object's ID and runtime type index as the object holds them: the
    // registration then need not read the objects. Cleared by an Add of the object alone.
    bool m_AllNoted = true;
    size_t m_Reserved = 0;
    uint32_t m_RegisteredChangeCount = 0;
    // One bit per queue known to be in ascending IDs: set by the sorts, cleared by Add and by any
    // other reordering. A large load's queue is then not walked once more only to find it sorted.
    static constexpr uint32_t kAllQueues = (1u << kQueueCount) - 1;
    uint32_t m_SortedQueues = 0;
    // The queue of the type added last, while no type-queue function is set: a load adds runs of
    // one type, and the built-in choice depends on the type alone.
    const Vuruz::Type* m_LastType = nullptr;
    int m_LastQueue = -1;
};
