/*
 * Keeps trigger pairs in an ordered map, with a per-collider index of keys and a queue of
 * removals. Removing only flags a node and queues its key; Purge later erases what is still
 * flagged and cleans the index.
 */
#include "Modules/Physics/TriggerPairSet.h"
#include <algorithm>

namespace
{
void ListOnce(std::vector<TriggerPairSet::Key>& keys, const TriggerPairSet::Key& key)
{
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        keys.push_back(key);
}
} // namespace

void TriggerPairSet::Put(const Key& key, Collider* trigger, Collider* other)
{
    Node& node = m_Nodes[key];
    // Putting a pair back after its removal revives it: the key stays queued, but Purge skips
    // nodes that are no longer flagged.
    node.m_Removed = false;
    node.m_Trigger = trigger;
    node.m_Other = other;
    ListOnce(m_ByCollider[trigger], key);
    ListOnce(m_ByCollider[other], key);
}

const TriggerPairSet::Node* TriggerPairSet::Remove(const Key& key)
{
    auto found = m_Nodes.find(key);
    if (found == m_Nodes.end() || found->second.m_Removed)
        return nullptr;
    found->second.m_Removed = true;
    m_Removals.push_back(key);
    // The pointer stays valid until Purge erases the node.
    return &found->second;
}

void TriggerPairSet::RemoveOrMark(const Key& key)
{
    // A node made here has null colliders and is not listed under any collider.
    Node& node = m_Nodes[key];
    node.m_Removed = true;
    m_Removals.push_back(key);
}

std::vector<TriggerPairSet::Key> TriggerPairSet::TakeKeysOf(const Collider* collider)
{
    std::vector<Key> keys;
    auto found = m_ByCollider.find(collider);
    if (found != m_ByCollider.end())
    {
        keys.swap(found->second);
        m_ByCollider.erase(found);
    }
    return keys;
}

void TriggerPairSet::Purge()
{
    for (const Key& key : m_Removals)
    {
        auto found = m_Nodes.find(key);
        // A key can be queued twice; the second time its node is already gone.
        if (found == m_Nodes.end() || !found->second.m_Removed)
            continue;
        for (const Collider* collider : {found->second.m_Trigger, found->second.m_Other})
        {
            auto listed = m_ByCollider.find(collider);
            if (listed == m_ByCollider.end())
                continue;
            std::vector<Key>& keys = listed->second;
            // The last key fills the gap, so the index stays put to test it: removing A from A, B,
            // C leaves C, B.
            for (size_t i = 0; i < keys.size();)
                keys[i] == key ? (keys[i] = keys.back(), keys.pop_back()) : (void)++i;
            if (keys.empty())
                m_ByCollider.erase(listed);
        }
        m_Nodes.erase(found);
    }
    m_Removals.clear();
}
