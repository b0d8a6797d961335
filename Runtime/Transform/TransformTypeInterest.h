#pragma once
#include <cstdint>
#include "Runtime/Utilities/HashTable.h"

class Transform;
namespace Vuruz
{
class Type;
}

// The systems registered for a component type, as bits of Mask per runtime type index, for the change
// and hierarchy-change dispatchers. Defined for uint32_t and uint64_t.
template <class Mask> class TransformTypeInterest
{
public:
    TransformTypeInterest();

    // The system's bit goes to type and every type derived from it.
    void AddSystem(const Vuruz::Type* type, Mask bit);
    // Clears the bits outside keep from every type.
    void RemoveSystems(Mask keep);

    Mask Get(uint32_t runtimeTypeIndex);
    bool Has(uint32_t runtimeTypeIndex) { return m_Interest.Find(runtimeTypeIndex) != m_Interest.end(); }
    // A node's interest rebuilt for its transform and the game object's other components. Interest set
    // directly by a system survives; only the type-derived part is rebuilt.
    Mask Recompute(Mask interest, const Transform* transform);

    Mask GetFilteredSystems() const { return m_FilteredSystems; }

private:
    Mask m_FilteredSystems;
    core::hash_map<uint32_t, Mask> m_Interest;
};
