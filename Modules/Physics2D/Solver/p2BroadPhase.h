#pragma once
#include <algorithm>
#include "Modules/Physics2D/Solver/p2DynamicTree.h"
#include "Runtime/Utilities/DynamicArray.h"

struct p2Pair
{
    int proxyIdA;
    int proxyIdB;
};

// Fat proxies in a dynamic tree plus the ids moved since the last pair update.
class p2BroadPhase
{
public:
    enum
    {
        e_nullProxy = -1
    };

    p2BroadPhase();

    int CreateProxy(const p2AABB& aabb, void* userData);
    void DestroyProxy(int proxyId);
    void MoveProxy(int proxyId, const p2AABB& aabb, const p2Vec2& displacement);
    // Forces a new pair search for the proxy at the next update.
    void TouchProxy(int proxyId) { BufferMove(proxyId); }
    // Drops every pending pair search, for a world that is about to lose all its contacts.
    void ClearMoveBuffer() { m_moveBuffer.resize_uninitialized(0); }

    void* GetUserData(int proxyId) const { return m_tree.GetUserData(proxyId); }
    const p2AABB& GetFatAABB(int proxyId) const { return m_tree.GetFatAABB(proxyId); }
    bool TestOverlap(int proxyIdA, int proxyIdB) const
    {
        return p2TestOverlap(m_tree.GetFatAABB(proxyIdA), m_tree.GetFatAABB(proxyIdB));
    }
    int GetProxyCount() const { return m_proxyCount; }
    int GetMoveCount() const { return static_cast<int>(m_moveBuffer.size()); }
    // The proxy ids moved since the last pair search, for the task-split search.
    const int* GetMoveBuffer() const { return m_moveBuffer.data(); }
    const p2DynamicTree& GetTree() const { return m_tree; }

    // callback->AddPair(userDataA, userDataB) once per new overlapping pair of a moved proxy.
    template <typename T>
    void UpdatePairs(T* callback);

    template <typename T>
    void Query(T* callback, const p2AABB& aabb) const { m_tree.Query(callback, aabb); }
    template <typename T>
    void RayCast(T* callback, const p2RayCastInput& input) const { m_tree.RayCast(callback, input); }

    // Tree query callback of the pair search.
    bool QueryCallback(int proxyId);

private:
    void BufferMove(int proxyId) { m_moveBuffer.push_back(proxyId); }
    void UnBufferMove(int proxyId);

    p2DynamicTree m_tree;
    int m_proxyCount;
    dynamic_array<p2Pair> m_pairBuffer;
    dynamic_array<int> m_moveBuffer;
    int m_queryProxyId;
};

inline bool p2PairLessThan(const p2Pair& a, const p2Pair& b)
{
    if (a.proxyIdA != b.proxyIdA)
        return a.proxyIdA < b.proxyIdA;
    return a.proxyIdB < b.proxyIdB;
}

template <typename T>
void p2BroadPhase::UpdatePairs(T* callback)
{
    m_pairBuffer.resize_uninitialized(0);
    for (size_t i = 0; i < m_moveBuffer.size(); ++i)
    {
        m_queryProxyId = m_moveBuffer[i];
        m_tree.Query(this, m_tree.GetFatAABB(m_queryProxyId));
    }
    m_moveBuffer.resize_uninitialized(0);

    std::sort(m_pairBuffer.begin(), m_pairBuffer.end(), p2PairLessThan);

    size_t i = 0;
    size_t count = m_pairBuffer.size();
    while (i < count)
    {
        const p2Pair& primary = m_pairBuffer[i];
        callback->AddPair(m_tree.GetUserData(primary.proxyIdA), m_tree.GetUserData(primary.proxyIdB));
        ++i;
        // Both proxies moved: the pair was found from each side.
        while (i < count && m_pairBuffer[i].proxyIdA == primary.proxyIdA && m_pairBuffer[i].proxyIdB == primary.proxyIdB)
            ++i;
    }
}
