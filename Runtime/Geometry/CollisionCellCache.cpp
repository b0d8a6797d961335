/*
 * Keeps collision results in a hash table under a key made from a quantised position and the
 * dominant axis of a direction. Store and Lookup build that key the same way, so a result is found
 * again only with the cell size it was stored with. The exact position and direction are not kept,
 * so whatever shares a key shares one record.
 */
#include "Runtime/Geometry/CollisionCellCache.h"
#include <cmath>
#include "Runtime/Utilities/CityHash.h"

uint32_t CollisionCellCache::DirectionClass(const Vector3f& d)
{
    const float ax = std::fabs(d.x);
    const float ay = std::fabs(d.y);
    const float az = std::fabs(d.z);
    // A zero vector also lands here and gives 1, because 0 is not greater than 0.
    if (ax >= ay && ax >= az)
        return d.x > 0.0f ? 0u : 1u;
    if (ay >= az)
        return d.y > 0.0f ? 2u : 3u;
    return d.z > 0.0f ? 4u : 5u;
}

uint64_t CollisionCellCache::MakeKey(const Vector3f& position, const Vector3f& direction, float cellSize)
{
    // Floor keeps cells equally wide across zero, where a plain cast would merge the two cells
    // around it. With cellSize 2, position (5, 9, -1) gives cell (2, 1, -1).
    const int32_t cell[3] = {static_cast<int32_t>(std::floor(position.x / cellSize)),
                             static_cast<int32_t>(std::floor(position.y / (4.0f * cellSize))),
                             static_cast<int32_t>(std::floor(position.z / cellSize))};
    // The class is at most 5, so it alters just the low three bits of the hash.
    return CityHash64(cell, sizeof(cell)) ^ DirectionClass(direction);
}

bool Store(CollisionCellCache& cache, const Vector3f& position, const Vector3f& direction,
           const Vector3f& firstPoint, const Vector3f& secondPoint, int32_t firstInteger, int32_t secondInteger,
           float cellSize)
{
    CollisionCellRecord* record = cache.GetTable().FindOrInsertValue(CollisionCellCache::MakeKey(position, direction, cellSize));
    // Null only when the table could not grow: the result is simply not cached.
    if (record != nullptr)
    {
        record->firstPoint = firstPoint;
        record->secondPoint = secondPoint;
        record->firstInteger = firstInteger;
        record->secondInteger = secondInteger;
    }
    return true;
}

bool Lookup(CollisionCellCache& cache, const Vector3f& position, const Vector3f& direction, Vector3f& outFirstPoint,
            Vector3f& outSecondPoint, int32_t& outFirstInteger, int32_t& outSecondInteger, float cellSize)
{
    CollisionCellCache::Table& table = cache.GetTable();
    CollisionCellCache::Table::iterator it = table.Find(CollisionCellCache::MakeKey(position, direction, cellSize));
    if (it == table.end())
        return false;
    outFirstPoint = it->value.firstPoint;
    outSecondPoint = it->value.secondPoint;
    outFirstInteger = it->value.firstInteger;
    outSecondInteger = it->value.secondInteger;
    return true;
}
