#pragma once
#include <algorithm>
#include <cstdint>
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"
#include "Runtime/Utilities/DynamicArray.h"

// Source instance ID to clone instance ID, filled while the clones are produced and then sorted by
// source ID for binary search. IDs are unique, so the order has no ties.
struct TempRemapPair
{
    int32_t sourceID;
    int32_t cloneID;
};

class TempRemapTable
{
public:
    TempRemapTable() : m_Pairs(kMemTempAlloc) {}

    void Reserve(size_t count) { m_Pairs.reserve(count); }
    void Add(int32_t sourceID, int32_t cloneID) { m_Pairs.push_back(TempRemapPair{sourceID, cloneID}); }
    void Sort()
    {
        std::sort(m_Pairs.begin(), m_Pairs.end(),
                  [](const TempRemapPair& a, const TempRemapPair& b) { return a.sourceID < b.sourceID; });
    }
    // Only after Sort. Null when the ID is not a source of the table.
    const TempRemapPair* Find(int32_t sourceID) const
    {
        const TempRemapPair* it = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), sourceID,
                                                   [](const TempRemapPair& p, int32_t id) { return p.sourceID < id; });
        return it != m_Pairs.end() && it->sourceID == sourceID ? it : nullptr;
    }

    size_t size() const { return m_Pairs.size(); }
    const TempRemapPair* begin() const { return m_Pairs.begin(); }
    const TempRemapPair* end() const { return m_Pairs.end(); }

private:
    dynamic_array<TempRemapPair> m_Pairs;
};

// References to copied objects become references to their copies; all others stay.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(&table) {}

    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        const TempRemapPair* pair = m_Table->Find(instanceID);
        return pair != nullptr ? pair->cloneID : instanceID;
    }

private:
    const TempRemapTable* m_Table;
};
