#include "Runtime/Animation/UserList.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/MessageHandler.h"

UserList::UserList(Object* owner) : m_Owner(owner), m_Links(kMemDynamicArray) {}

UserList::~UserList()
{
    Clear();
}

void UserList::AddUser(UserList& other)
{
    if (&other == this)
        return;
    const uint32_t here = static_cast<uint32_t>(m_Links.size());
    const uint32_t there = static_cast<uint32_t>(other.m_Links.size());
    m_Links.push_back(Link{&other, there});
    other.m_Links.push_back(Link{this, here});
}

void UserList::RemoveEntry(uint32_t index)
{
    const uint32_t last = static_cast<uint32_t>(m_Links.size() - 1);
    if (index != last)
    {
        const Link moved = m_Links[last];
        m_Links[index] = moved;
        moved.peer->m_Links[moved.indexInPeer].indexInPeer = index;
    }
    m_Links.pop_back();
}

void UserList::Clear()
{
    // Each peer drops its partner entry; that may renumber entries of this list (when the peer holds
    // several links to it), which the back references keep right.
    for (size_t i = 0; i < m_Links.size(); ++i)
        m_Links[i].peer->RemoveEntry(m_Links[i].indexInPeer);
    m_Links.clear_dealloc();
}

void UserList::SendMessage(const EngineMessage& message, const MessageData& data)
{
    for (size_t i = m_Links.size(); i > 0;)
    {
        --i;
        // The previous receiver may have dropped links: go on from the current end.
        if (i >= m_Links.size())
        {
            i = m_Links.size();
            continue;
        }
        Object* owner = m_Links[i].peer->m_Owner;
        if (owner == nullptr)
            continue;
        if (owner->Is<Vuruz::Component>())
        {
            static_cast<Vuruz::Component*>(owner)->SendMessageToSelf(message, data);
            continue;
        }
        // Controllers and other assets take the message through handlers that accept any object.
        const MessageHandler& handler = GetMessageHandler();
        const RuntimeTypeIndex classIndex = owner->GetRuntimeTypeIndex();
        if (handler.HasMessageCallback(classIndex, message.GetMessageID()))
            handler.HandleObjectMessage(classIndex, owner, message.GetMessageID(), data);
    }
}
