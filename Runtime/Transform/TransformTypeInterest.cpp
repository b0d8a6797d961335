/*
 * Records which systems care about which component types and works out the combined bits for a
 * node. A system is spread over the derived types when it is added, so a lookup is a single hash
 * find. The mask of filtered systems tells type-derived bits from those set directly.
 */
#include "Runtime/Transform/TransformTypeInterest.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/DynamicArray.h"

template <class Mask>
TransformTypeInterest<Mask>::TransformTypeInterest() : m_FilteredSystems(0), m_Interest(kMemHashMap)
{
}

template <class Mask> void TransformTypeInterest<Mask>::AddSystem(const Vuruz::Type* type, Mask bit)
{
    m_FilteredSystems |= bit;
    dynamic_array<const Vuruz::Type*> types(kMemTempAlloc);
    Vuruz::Type::FindAllDerivedTypes(type, types, true);
    for (const Vuruz::Type* t : types)
    {
        if (Mask* mask = m_Interest.FindOrInsertValue(t->GetRuntimeTypeIndex()))
            *mask |= bit;
    }
}

template <class Mask> void TransformTypeInterest<Mask>::RemoveSystems(Mask keep)
{
    if ((m_FilteredSystems & ~keep) == 0)
        return;
    // Entries that drop to 0 stay in the map, so Has still finds their types.
    m_FilteredSystems &= keep;
    for (auto& entry : m_Interest)
        entry.value &= keep;
}

template <class Mask> Mask TransformTypeInterest<Mask>::Get(uint32_t runtimeTypeIndex)
{
    auto it = m_Interest.Find(runtimeTypeIndex);
    return it != m_Interest.end() ? it->value : 0;
}

template <class Mask> Mask TransformTypeInterest<Mask>::Recompute(Mask interest, const Transform* transform)
{
    // Cleared first, so that interest from a component that is gone does not linger.
    interest &= ~m_FilteredSystems;
    if (transform == nullptr)
        return interest;
    interest |= Get(transform->GetRuntimeTypeIndex());
    if (const GameObject* gameObject = transform->GetGameObjectPtr())
    {
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            // Transform types are skipped, as the transform itself was counted above.
            const uint32_t typeIndex = gameObject->GetComponentTypeIndexAtIndex(i);
            if (!Vuruz::Type::IsDerivedFrom(typeIndex, &TypeRecords::Transform))
                interest |= Get(typeIndex);
        }
    }
    return interest;
}

// The members are defined here rather than in the header, so other masks would not link.
template class TransformTypeInterest<uint32_t>;
template class TransformTypeInterest<uint64_t>;
