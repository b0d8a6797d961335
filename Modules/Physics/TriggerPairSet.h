#pragma once
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace physx
{
class PxShape;
}
class Collider;

// Trigger pairs that are inside each other, by (trigger shape, other shape). Nodes are flagged
// removed and erased only by Purge, so that a walk over the set may flag as it goes.
class TriggerPairSet
{
public:
    typedef std::pair<const physx::PxShape*, const physx::PxShape*> Key;
    struct Node
    {
        bool m_Removed = false;
        Collider* m_Trigger = nullptr;
        Collider* m_Other = nullptr;
    };
    typedef std::map<Key, Node> Nodes;

    // Creates or overwrites the key's node, live, and lists the key under both colliders.
    void Put(const Key& key, Collider* trigger, Collider* other);
    // A live node is flagged removed and queued for purging; returns it then, else null.
    const Node* Remove(const Key& key);
    // As Remove, but a missing node is made flagged so that a later report of it finds it gone.
    void RemoveOrMark(const Key& key);
    // Keys listed under the collider, and the list emptied.
    std::vector<Key> TakeKeysOf(const Collider* collider);
    void Purge();
    Nodes& GetNodes() { return m_Nodes; }
    const Nodes& GetNodes() const { return m_Nodes; }
    bool Empty() const { return m_Nodes.empty(); }

private:
    Nodes m_Nodes;
    std::vector<Key> m_Removals;
    std::unordered_map<const Collider*, std::vector<Key>> m_ByCollider;
};
