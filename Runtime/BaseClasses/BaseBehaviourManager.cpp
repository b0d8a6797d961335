#include "Runtime/BaseClasses/BaseBehaviourManager.h"
#include "Runtime/Allocator/ManagedTempMemScope.h"
#include "Runtime/BaseClasses/Behaviour.h"

BaseBehaviourManager::BaseBehaviourManager() {}

BaseBehaviourManager::~BaseBehaviourManager()
{
    // A head unlinks itself when deleted, so a behaviour that later leaves its list writes only
    // into its neighbours, never into the freed head.
    for (ListMap::iterator it = m_Lists.begin(); it != m_Lists.end(); ++it)
    {
        delete it->second.live;
        delete it->second.pending;
    }
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    Lists& lists = m_Lists[executionOrder];
    if (lists.live == nullptr)
    {
        lists.live = new BehaviourListNode();
        lists.live->InitializeAsHead();
        lists.pending = new BehaviourListNode();
        lists.pending->InitializeAsHead();
    }
    BehaviourListNode::InsertBefore(*lists.pending, node);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (ListMap::iterator it = m_Lists.begin(); it != m_Lists.end(); ++it)
        BehaviourListNode::SpliceBefore(*it->second.live, *it->second.pending);
}

void BaseBehaviourManager::CommonUpdate(void (Behaviour::*operation)())
{
    // The behaviours run managed code: its scratch memory is released when the pass ends.
    ManagedTempMemScope scratch;
    IntegrateLists();
    for (ListMap::iterator it = m_Lists.begin(); it != m_Lists.end(); ++it)
    {
        ListIterator<Behaviour> walk(*it->second.live);
        // The node is back in the live list before the call: the behaviour may remove or destroy
        // itself, and the walk never touches the node again.
        while (BehaviourListNode* node = walk.RemoveCurrent())
            (node->GetData()->*operation)();
    }
}
