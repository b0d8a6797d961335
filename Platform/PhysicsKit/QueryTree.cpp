/*
 * Builds a binary tree by halving the entries in place until each leaf holds a short contiguous
 * range, then walks it with a caller's bounds test, skipping a whole subtree when its box fails.
 * Building reorders the entries, so the indices that collect() returns are valid for entry() only
 * until the next build.
 */
#include "Platform/PhysicsKit/QueryTree.h"
#include <algorithm>

namespace physx
{
namespace
{
constexpr uint32_t kLeafSize = 4;
}

void QueryTree::build(std::vector<Entry> entries)
{
    m_Entries = std::move(entries);
    m_Nodes.clear();
    if (m_Entries.empty())
        return;
    // An estimate, not a limit: 20 entries end in 8 leaves and 15 nodes against 12 reserved. The
    // vector may therefore grow during split(), which is why nodes are addressed by index and not
    // by a held reference.
    m_Nodes.reserve(2 * m_Entries.size() / kLeafSize + 2);
    m_Nodes.emplace_back();
    split(0, 0, static_cast<uint32_t>(m_Entries.size()));
}

void QueryTree::split(uint32_t node, uint32_t first, uint32_t count)
{
    PxBounds3 bounds, centers;
    for (uint32_t i = first; i < first + count; ++i)
    {
        bounds.include(m_Entries[i].bounds.minimum);
        bounds.include(m_Entries[i].bounds.maximum);
        centers.include(m_Entries[i].bounds.getCenter());
    }
    m_Nodes[node].bounds = bounds;
    if (count <= kLeafSize)
    {
        m_Nodes[node].first = first;
        m_Nodes[node].count = count;
        return;
    }
    // Halves by count along the widest spread of centres.
    const PxVec3 spread = centers.maximum - centers.minimum;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const uint32_t half = count / 2;
    // Minimum plus maximum is twice the centre, so the order is the same without halving. Only the
    // partition around the middle is needed, not a full sort. Splitting by count ends even when
    // all centres coincide: 9 entries give 4 and 5, then 5 gives 2 and 3.
    std::nth_element(m_Entries.begin() + first, m_Entries.begin() + first + half, m_Entries.begin() + first + count,
                     [axis](const Entry& a, const Entry& b) {
                         return a.bounds.minimum[axis] + a.bounds.maximum[axis] <
                                b.bounds.minimum[axis] + b.bounds.maximum[axis];
                     });
    const uint32_t left = static_cast<uint32_t>(m_Nodes.size());
    // Both children are added before either is split, which keeps the right one at left + 1.
    m_Nodes.emplace_back();
    m_Nodes.emplace_back();
    m_Nodes[node].first = left;
    m_Nodes[node].count = 0;
    split(left, first, half);
    split(left + 1, first + half, count - half);
}

void QueryTree::collect(BoundsTest test, const void* context, std::vector<uint32_t>& out) const
{
    if (m_Nodes.empty())
        return;
    // Each inner node pops one index and pushes two, so the depth grows by at most one per level.
    // Halving a 32-bit count down to a leaf takes at most 30 levels, well within 64.
    uint32_t stack[64];
    uint32_t depth = 0;
    stack[depth++] = 0;
    while (depth > 0)
    {
        const Node& node = m_Nodes[stack[--depth]];
        if (!test(node.bounds, context))
            continue;
        if (node.count > 0)
        {
            for (uint32_t i = node.first; i < node.first + node.count; ++i)
                if (test(m_Entries[i].bounds, context))
                    out.push_back(i);
            continue;
        }
        // The right child goes in first so that the left is popped first, giving entry indices in
        // ascending order.
        stack[depth++] = node.first + 1;
        stack[depth++] = node.first;
    }
}
}
