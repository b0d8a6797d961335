/*
 * Keeps the proxies of a dynamic tree together with a buffer of ids that need a new pair search.
 * Creating, touching or really moving a proxy buffers its id, and the pair update queries the tree
 * for each one and collects hits through QueryCallback.
 */
#include "Modules/Physics2D/Solver/p2BroadPhase.h"

p2BroadPhase::p2BroadPhase()
    : m_proxyCount(0), m_pairBuffer(kMemPhysics2D), m_moveBuffer(kMemPhysics2D), m_queryProxyId(e_nullProxy)
{
    m_pairBuffer.reserve(256);
    m_moveBuffer.reserve(128);
}

int p2BroadPhase::CreateProxy(const p2AABB& aabb, void* userData)
{
    int proxyId = m_tree.CreateProxy(aabb, userData);
    ++m_proxyCount;
    BufferMove(proxyId);
    return proxyId;
}

void p2BroadPhase::DestroyProxy(int proxyId)
{
    // A dead id left in the buffer would make the next update query a proxy that no longer exists.
    UnBufferMove(proxyId);
    --m_proxyCount;
    m_tree.DestroyProxy(proxyId);
}

void p2BroadPhase::MoveProxy(int proxyId, const p2AABB& aabb, const p2Vec2& displacement)
{
    // A move the tree absorbs without a change needs no new pair search.
    if (m_tree.MoveProxy(proxyId, aabb, displacement))
        BufferMove(proxyId);
}

void p2BroadPhase::UnBufferMove(int proxyId)
{
    // The buffer never keeps a dead id; its order does not matter.
    size_t i = 0;
    while (i < m_moveBuffer.size())
    {
        if (m_moveBuffer[i] == proxyId)
        {
            // The index stays put, since the id swapped in may match too: removing 4 from [4, 7,
            // 4] gives [4, 7], then [7].
            m_moveBuffer[i] = m_moveBuffer.back();
            m_moveBuffer.pop_back();
        }
        else
        {
            ++i;
        }
    }
}

// Putting the smaller id first makes a pair found from both sides identical, so the duplicates
// meet after sorting. Returning true continues the query.
bool p2BroadPhase::QueryCallback(int proxyId)
{
    if (proxyId == m_queryProxyId)
        return true;
    p2Pair pair;
    pair.proxyIdA = proxyId < m_queryProxyId ? proxyId : m_queryProxyId;
    pair.proxyIdB = proxyId < m_queryProxyId ? m_queryProxyId : proxyId;
    m_pairBuffer.push_back(pair);
    return true;
}
