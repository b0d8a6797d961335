#pragma once
#include <cstdint>
#include <map>
#include "Runtime/BaseClasses/ListNode.h"

class Behaviour;

// The shared part of the per-frame update managers: for each execution-order index, in ascending
// order, a live list that the walk visits and a pending list where additions wait until the next
// walk integrates them, so that a walk in progress never meets a node added during it. The nodes
// belong to the behaviours; a manager only links them. Main thread only.
class BaseBehaviourManager
{
public:
    typedef ListNode<Behaviour> BehaviourListNode;

    BaseBehaviourManager();
    // Frees the list heads only; nodes still listed stay linked to one another.
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    virtual void Update() = 0;

    // Moves the node out of any list it is in to the end of the index's pending list.
    void AddBehaviour(BehaviourListNode& node, int32_t executionOrder);
    // Appends every pending list, in order, to its index's live list.
    void IntegrateLists();

protected:
    struct Lists
    {
        BehaviourListNode* live;
        BehaviourListNode* pending;
    };
    typedef std::map<int32_t, Lists> ListMap;

    // Integrates, then calls the operation on each live behaviour in index order.
    void CommonUpdate(void (Behaviour::*operation)());

    // The heads of an index are made when it is first used and kept until the manager dies.
    ListMap m_Lists;
};
