#include "Runtime/BaseClasses/AwakeQueue.h"
#include <algorithm>
#include "Runtime/BaseClasses/BulkObjectRegistration.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceIDMapChanges.h"

namespace
{
AwakeQueue::TypeQueueFunction s_TypeQueueFunction = nullptr;
AwakeQueue::ExecutionOrderFunction s_ExecutionOrderFunction = nullptr;

// How many queued objects ahead the walks ask for their map entry and object. A visit takes a few
// nanoseconds, a miss to memory far longer once a load's tables and objects outgrow the caches: at
// 24 ahead the walks of a million objects still waited on many of them, the look-ahead spanning
// less time than one round trip.
constexpr size_t kLookAhead = 128;

bool IsExactly(const Vuruz::Type* type, const Vuruz::Type& record)
{
    return type == &record;
}

// Moves items back into ID order within a budget of moves per item; false (the items reordered but
// not sorted) once the budget runs out.
template <class Item> bool InsertionSortWithinBudget(dynamic_array<Item>& items, size_t movesPerItem)
{
    size_t budget = items.size() * movesPerItem;
    for (size_t i = 1; i < items.size(); ++i)
    {
        const Item item = items[i];
        size_t j = i;
        for (; j > 0 && items[j - 1].instanceID > item.instanceID; --j)
        {
            if (budget == 0)
            {
                items[j] = item;
                return false;
            }
            --budget;
            items[j] = items[j - 1];
        }
        // An item already in place is left alone: a sorted run costs a read, not a write back.
        if (j != i)
            items[j] = item;
    }
    return true;
}

// Ascending instance IDs. A load queues its objects in table order, not ID order: large queues are
// sorted by the ID's bytes (a stable radix sort), which costs a few passes instead of n log n
// comparisons. IDs are unique within a queue, so any correct sort gives the same order.
template <class Item> void SortByInstanceID(dynamic_array<Item>& items)
{
    constexpr size_t kRadixThreshold = 512;
    // The loading queue's table puts consecutive IDs in neighbouring buckets, so a queue filled from
    // it is out of order by a few places only: moving those few costs less than the radix passes and
    // their scratch array. Any other order runs out of the budget early.
    constexpr size_t kInsertionMovesPerItem = 16;
    const auto byID = [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; };
    if (std::is_sorted(items.begin(), items.end(), byID))
        return;
    if (items.size() < kRadixThreshold)
    {
        std::sort(items.begin(), items.end(), byID);
        return;
    }
    if (InsertionSortWithinBudget(items, kInsertionMovesPerItem))
        return;
    constexpr int kDigitBits = 11;
    constexpr int kPasses = 3;
    constexpr uint32_t kDigitCount = 1u << kDigitBits;
    const auto keyOf = [](const Item& item) { return static_cast<uint32_t>(item.instanceID) ^ 0x80000000u; };
    dynamic_array<uint32_t> counts(kMemTempAlloc);
    counts.resize_with_value(kPasses * kDigitCount, 0u);
    for (size_t i = 0; i < items.size(); ++i)
    {
        const uint32_t key = keyOf(items[i]);
        for (int pass = 0; pass < kPasses; ++pass)
            ++counts[pass * kDigitCount + ((key >> (pass * kDigitBits)) & (kDigitCount - 1))];
    }
    dynamic_array<Item> scratch(kMemTempAlloc);
    scratch.resize_uninitialized(items.size());
    Item* from = items.data();
    Item* to = scratch.data();
    for (int pass = 0; pass < kPasses; ++pass)
    {
        uint32_t* count = counts.data() + pass * kDigitCount;
        // A digit every key shares moves nothing.
        const uint32_t first = (keyOf(from[0]) >> (pass * kDigitBits)) & (kDigitCount - 1);
        if (count[first] == items.size())
            continue;
        uint32_t offset = 0;
        for (uint32_t digit = 0; digit < kDigitCount; ++digit)
        {
            const uint32_t n = count[digit];
            count[digit] = offset;
            offset += n;
        }
        for (size_t i = 0; i < items.size(); ++i)
            to[count[(keyOf(from[i]) >> (pass * kDigitBits)) & (kDigitCount - 1)]++] = from[i];
        std::swap(from, to);
    }
    if (from != items.data())
        std::copy(from, from + items.size(), items.data());
}
} // namespace

void AwakeQueue::SetTypeQueueFunction(TypeQueueFunction function)
{
    s_TypeQueueFunction = function;
}

void AwakeQueue::SetExecutionOrderFunction(ExecutionOrderFunction function)
{
    s_ExecutionOrderFunction = function;
}

AwakeQueue::AwakeQueue(MemLabelId label)
{
    for (int i = 0; i < kQueueCount; ++i)
        m_Buckets[i].set_memory_label(label);
}

void AwakeQueue::Reserve(size_t count)
{
    m_Reserved = count;
}

int AwakeQueue::GetBucketOfType(const Vuruz::Type* type)
{
    // A record that was never numbered has an empty derived range and lands among other assets.
    if (type == nullptr)
        return kOtherAssetQueue;
    if (s_TypeQueueFunction != nullptr)
    {
        const int queue = s_TypeQueueFunction(type);
        if (queue >= 0 && queue < kQueueCount)
            return queue;
    }
    if (type->IsDerivedFrom(&TypeRecords::Transform))
        return kTransformQueue;
    if (type->IsDerivedFrom(&TypeRecords::MonoBehaviour))
        return kScriptQueue;
    if (IsExactly(type, TypeRecords::GameObject))
        return kGameObjectQueue;
    if (IsExactly(type, TypeRecords::Animator))
        return kAnimatorQueue;
    if (IsExactly(type, TypeRecords::Rigidbody) || IsExactly(type, TypeRecords::Rigidbody2D))
        return kRigidbodyQueue;
    if (type->IsDerivedFrom(&TypeRecords::Collider2D))
        return kCollider2DQueue;
    if (IsExactly(type, TypeRecords::Canvas))
        return kCanvasQueue;
    if (type->IsDerivedFrom(&TypeRecords::Component))
        return kComponentQueue;
    if (type->IsDerivedFrom(&TypeRecords::GameManager))
        return kManagerQueue;
    if (IsExactly(type, TypeRecords::Material))
        return kMaterialQueue;
    if (IsExactly(type, TypeRecords::Shader))
        return kShaderQueue;
    if (type->IsDerivedFrom(&TypeRecords::Texture))
        return kTextureQueue;
    return kOtherAssetQueue;
}

void AwakeQueue::Add(Object& object)
{
    m_AllNoted = false;
    AddOfType(object, object.GetInstanceID(), object.GetType());
}

void AwakeQueue::Add(Object& object, int32_t instanceID, RuntimeTypeIndex typeIndex)
{
    const Vuruz::Type* type = Vuruz::Type::GetTypeByRuntimeTypeIndex(typeIndex);
    if (type == nullptr || type->GetRuntimeTypeIndex() != typeIndex)
    {
        m_AllNoted = false;
        type = object.GetType();
    }
    AddOfType(object, instanceID, type);
}

void AwakeQueue::AddOfType(Object& object, int32_t instanceID, const Vuruz::Type* type)
{
    Item item = {&object, instanceID, type != nullptr ? type->GetRuntimeTypeIndex() : Vuruz::Type::kMaxRuntimeTypeCount};
    int queue = m_LastQueue;
    if (type != m_LastType || queue < 0 || s_TypeQueueFunction != nullptr)
    {
        queue = GetBucketOfType(type);
        m_LastType = s_TypeQueueFunction == nullptr ? type : nullptr;
        m_LastQueue = s_TypeQueueFunction == nullptr ? queue : -1;
    }
    dynamic_array<Item>& items = m_Buckets[queue];
    // Queue 0 holds the few managers; every other queue may take a whole batch.
    if (items.capacity() == 0 && queue != kManagerQueue && m_Reserved != 0)
        items.reserve(m_Reserved);
    items.push_back(item);
    m_AllRegistered = false;
    m_SortedQueues &= ~(1u << queue);
}

bool AwakeQueue::ItemsStillRegistered() const
{
    return m_AllRegistered && GetInstanceIDMapChangeCount() == m_RegisteredChangeCount;
}

void AwakeQueue::SortByInstanceID()
{
    for (int q = 0; q < kQueueCount; ++q)
        ::SortByInstanceID(m_Buckets[q]);
    m_SortedQueues = kAllQueues;
}

void AwakeQueue::RegisterAll()
{
    // Registration misses the cache in the map, the type's set and the object: ask ahead, as far as
    // the walks do.
    constexpr size_t kPrefetchDistance = kLookAhead;
    LockObjectCreation();
    // Counted from before the first entry: an ID registered twice, or one that named another
    // object, changes the count and every later walk looks its IDs up.
    m_RegisteredChangeCount = GetInstanceIDMapChangeCount();
    // The tables grow once for the whole queue instead of rebuilding at every doubling.
    uint32_t countsByTypeIndex[Vuruz::Type::kMaxRuntimeTypeCount] = {};
    size_t total = 0;
    uint32_t typeIndexEnd = 0;
    for (int q = 0; q < kQueueCount; ++q)
    {
        for (const Item& item : m_Buckets[q])
        {
            const RuntimeTypeIndex index = item.typeIndex;
            if (index < Vuruz::Type::kMaxRuntimeTypeCount)
            {
                ++countsByTypeIndex[index];
                typeIndexEnd = std::max(typeIndexEnd, index + 1);
            }
        }
        total += m_Buckets[q].size();
    }
    if (total != 0)
        ReserveObjectRegistrationsNoLock(total, countsByTypeIndex, typeIndexEnd);
    for (int q = 0; q < kQueueCount; ++q)
    {
        const dynamic_array<Item>& items = m_Buckets[q];
        if (m_AllNoted)
        {
            // The items hold what the objects would tell: the objects stay unread.
            for (size_t i = 0; i < items.size(); ++i)
            {
                if (i + kPrefetchDistance < items.size())
                {
                    const Item& ahead = items[i + kPrefetchDistance];
                    PrefetchNotedRegistration(ahead.instanceID, ahead.typeIndex, ahead.object);
                }
                RegisterNotedObjectNoLock(items[i].object, items[i].instanceID, items[i].typeIndex);
            }
            continue;
        }
        for (size_t i = 0; i < items.size(); ++i)
        {
            if (i + kPrefetchDistance < items.size())
            {
                const Item& ahead = items[i + kPrefetchDistance];
                InstanceIDToObjectMap::PrefetchRegistration(ahead.instanceID, ahead.typeIndex, ahead.object);
            }
            RegisterObjectNoLock(items[i].object);
        }
    }
    m_AllRegistered = true;
    UnlockObjectCreation();
}

void AwakeQueue::Clear()
{
    for (int i = 0; i < kQueueCount; ++i)
        m_Buckets[i].clear_dealloc();
    m_SortedQueues = 0;
    m_AllRegistered = false;
    m_AllNoted = true;
}

size_t AwakeQueue::GetCapacity() const
{
    size_t capacity = 0;
    for (int i = 0; i < kQueueCount; ++i)
        capacity += m_Buckets[i].capacity();
    return capacity;
}

size_t AwakeQueue::GetCount() const
{
    size_t count = 0;
    for (int i = 0; i < kQueueCount; ++i)
        count += m_Buckets[i].size();
    return count;
}

void AwakeQueue::GetInstanceIDs(int queue, dynamic_array<int32_t>& result) const
{
    for (size_t i = 0; i < m_Buckets[queue].size(); ++i)
        result.push_back(m_Buckets[queue][i].instanceID);
}

void AwakeQueue::GetObjects(int queue, dynamic_array<Object*>& result) const
{
    for (size_t i = 0; i < m_Buckets[queue].size(); ++i)
        result.push_back(m_Buckets[queue][i].object);
}

template <class Lookup, class Visit>
void AwakeQueue::VisitItems(dynamic_array<Item>& items, Lookup lookup, Visit visit)
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        // Sequential IDs scatter over the map: ask for the look-up and the object a few ahead. A
        // prefetch of an object destroyed meanwhile is harmless.
        const bool registered = ItemsStillRegistered();
        if (i + kLookAhead < items.size())
        {
            if (!registered)
                InstanceIDToObjectMap::Prefetch(items[i + kLookAhead].instanceID);
            __builtin_prefetch(items[i + kLookAhead].object);
        }
        // An earlier visit may have destroyed this one; only its ID is safe to read, unless the map
        // has not changed since every item was registered.
        Object* object = registered ? items[i].object : lookup(items[i].instanceID);
        if (object != nullptr)
            visit(*object);
    }
}

void AwakeQueue::AwakeQueueItems(int queue, AwakeFromLoadMode mode)
{
    VisitItems(
        m_Buckets[queue], [](int32_t instanceID) { return InstanceIDToObject(instanceID); },
        [mode](Object& object) { object.AwakeFromLoad(mode); });
}

void AwakeQueue::AwakeAll(AwakeFromLoadMode mode)
{
    for (int q = 0; q < kQueueCount; ++q)
    {
        dynamic_array<Item>& items = m_Buckets[q];
        // A queue sorted since its last addition is not walked again to find that out.
        if ((m_SortedQueues & (1u << q)) == 0)
        {
            ::SortByInstanceID(items);
            m_SortedQueues |= 1u << q;
        }
        if (q == kGameObjectQueue)
        {
            if (mode == kAwakeFromLoadDidLoad)
            {
                for (size_t i = 0; i < items.size(); ++i)
                {
                    // Test stand-ins may carry the record without being GameObjects.
                    if (GameObject* gameObject = dynamic_cast<GameObject*>(items[i].object))
                        gameObject->ForgetCachedActiveState();
                }
            }
            // Messages sent while game objects wake reach components that are not awake yet.
            ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(kWarnOnSendMessage));
            AwakeQueueItems(q, mode);
        }
        else
            AwakeQueueItems(q, mode);
    }
}

void AwakeQueue::CheckConsistencyAll()
{
    ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(GetDisallowedCallbacks() | kWarnOnSendMessage));
    for (int q = 0; q < kQueueCount; ++q)
        VisitItems(
            m_Buckets[q], [](int32_t instanceID) { return InstanceIDToObjectMap::find(instanceID); },
            [](Object& object) { object.CheckConsistency(); });
}

void AwakeQueue::AwakeAllInAddOrder(AwakeFromLoadMode mode)
{
    for (int q = 0; q < kQueueCount; ++q)
        AwakeQueueItems(q, mode);
}

void AwakeQueue::AwakeAllInScriptOrder(AwakeFromLoadMode mode)
{
    dynamic_array<Item>& scripts = m_Buckets[kScriptQueue];
    std::stable_sort(scripts.begin(), scripts.end(),
                     [](const Item& a, const Item& b)
                     {
                         const int orderA =
                             s_ExecutionOrderFunction != nullptr ? s_ExecutionOrderFunction(*a.object) : 0;
                         const int orderB =
                             s_ExecutionOrderFunction != nullptr ? s_ExecutionOrderFunction(*b.object) : 0;
                         if (orderA != orderB)
                             return orderA < orderB;
                         return a.instanceID > b.instanceID;
                     });
    m_SortedQueues &= ~(1u << kScriptQueue);
    for (int q = 0; q < kQueueCount; ++q)
        AwakeQueueItems(q, mode);
}

void AwakeQueue::EnsureTransformHierarchies(void (*ensureHierarchy)(Object& transform))
{
    if (ensureHierarchy == nullptr)
        return;
    dynamic_array<Item>& transforms = m_Buckets[kTransformQueue];
    for (size_t i = 0; i < transforms.size(); ++i)
        ensureHierarchy(*transforms[i].object);
}
