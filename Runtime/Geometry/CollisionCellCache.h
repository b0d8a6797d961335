#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/HashTable.h"

// The particle world-collision result kept per cell and direction class; the collision module
// decides what the points and integers mean.
struct CollisionCellRecord
{
    Vector3f firstPoint;
    Vector3f secondPoint;
    int32_t firstInteger;
    int32_t secondInteger;
};

// The key's upper half is the hash; the table clears its two low bits for the stored hash word.
struct CollisionCellKeyHash
{
    uint32_t operator()(uint64_t key) const { return static_cast<uint32_t>(key >> 32); }
};

// Collision results reused by particles that cross the same small region in the same general
// direction. Owned by one particle system and used by the job that updates it: no lock.
class CollisionCellCache
{
public:
    // A cache that mostly overwrites its keys only grows once a key turns out to be new.
    typedef core::hash_map<uint64_t, CollisionCellRecord, CollisionCellKeyHash, DefaultHashTableEqual<uint64_t>,
                           kRebuildWhenAbsent>
        Table;

    CollisionCellCache() : m_Table(kMemHashMap) {}

    // CityHash64 of the cell (cells are four times taller than wide), XOR the direction class
    // (0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z; ties go to x, then y).
    static uint64_t MakeKey(const Vector3f& position, const Vector3f& direction, float cellSize);
    static uint32_t DirectionClass(const Vector3f& direction);

    Table& GetTable() { return m_Table; }
    const Table& GetTable() const { return m_Table; }

private:
    Table m_Table;
};

// Inserts or overwrites the record of the key; always true.
bool Store(CollisionCellCache& cache, const Vector3f& position, const Vector3f& direction,
           const Vector3f& firstPoint, const Vector3f& secondPoint, int32_t firstInteger, int32_t secondInteger,
           float cellSize);
// False when the key is absent, the outputs then untouched.
bool Lookup(CollisionCellCache& cache, const Vector3f& position, const Vector3f& direction, Vector3f& outFirstPoint,
            Vector3f& outSecondPoint, int32_t& outFirstInteger, int32_t& outSecondInteger, float cellSize);
