#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"

AwakeQueue::AwakeQueue(MemLabelId)
{
    // The buckets keep their default label: their elements are ordinary dynamic-array memory.
}

void AwakeQueue::Reserve(size_t count)
{
    for (int i = 0; i < kBucketCount; ++i)
        m_Buckets[i].reserve(count / kBucketCount + 1);
}

int AwakeQueue::GetBucketOfType(const Vuruz::Type* type)
{
    // A record that was never numbered has an empty derived range, so it lands in the generic bucket.
    if (type == nullptr)
        return kOtherBucket;
    if (type->IsDerivedFrom(&TypeRecords::GameObject))
        return kGameObjectBucket;
    if (type->IsDerivedFrom(&TypeRecords::Transform))
        return kTransformBucket;
    if (type->IsDerivedFrom(&TypeRecords::MonoBehaviour))
        return kScriptBucket;
    return kOtherBucket;
}

void AwakeQueue::Add(Object& object)
{
    const Vuruz::Type* type = object.GetType();
    Item item = {&object, object.GetInstanceID(), type};
    m_Buckets[GetBucketOfType(type)].push_back(item);
}

size_t AwakeQueue::GetCount() const
{
    size_t count = 0;
    for (int i = 0; i < kBucketCount; ++i)
        count += m_Buckets[i].size();
    return count;
}

void AwakeQueue::AwakeAll(AwakeFromLoadMode mode)
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
    {
        dynamic_array<Item>& items = m_Buckets[bucket];
        for (size_t i = 0; i < items.size(); ++i)
        {
            // An earlier AwakeFromLoad may have destroyed this one; only its ID is safe to read.
            Object* object = InstanceIDToObject(items[i].instanceID);
            if (object != nullptr)
                object->AwakeFromLoad(mode);
        }
    }
}
