#pragma once
// A bounding-volume tree over the scene-query shapes of static actors, built when a query first
// finds it stale. Queries walk it for the shapes whose bounds the query volume meets.
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PxMath.h"

namespace physx
{
class QueryTree
{
public:
    struct Entry
    {
        PxBounds3 bounds;
        uint32_t actor;  // index in the scene's actor list
        uint32_t shape;  // index in the actor's shape list
    };
    typedef bool (*BoundsTest)(const PxBounds3& bounds, const void* context);

    void build(std::vector<Entry> entries);
    // Indices of the entries whose bounds pass the test, in tree order.
    void collect(BoundsTest test, const void* context, std::vector<uint32_t>& out) const;
    const Entry& entry(uint32_t i) const { return m_Entries[i]; }

private:
    struct Node
    {
        PxBounds3 bounds;
        uint32_t first = 0;  // leaf: first entry; inner: left child (right is first + 1)
        uint32_t count = 0;  // entries of a leaf, 0 for an inner node
    };
    void split(uint32_t node, uint32_t first, uint32_t count);

    std::vector<Entry> m_Entries;
    std::vector<Node> m_Nodes;
};
}
