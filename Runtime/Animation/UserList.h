#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Utilities/DynamicArray.h"

class Object;
class EngineMessage;

// An object's links to the objects that depend on it (or that it depends on). Two lists are linked
// both ways, each entry knowing where its partner entry sits, so either side can drop a link in
// constant time and neither is left pointing at a list that is gone.
class UserList
{
public:
    explicit UserList(Object* owner);
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;
    // Unlinks every peer first, so that no peer keeps an entry naming this list.
    ~UserList();

    // Links this list and the other one both ways. Linking a list with itself does nothing.
    void AddUser(UserList& other);
    // Removes every link from both sides.
    void Clear();
    void Reserve(size_t count) { m_Links.reserve(count); }

    // Sends the message to the owner of every linked list, the most recently linked first; a
    // receiver may unlink lists (its own included) while it runs. Owners that are components get it
    // as a message to themselves; other owners through the handlers of their class that take any
    // object.
    void SendMessage(const EngineMessage& message, const MessageData& data = MessageData());

    Object* GetOwner() const { return m_Owner; }
    size_t GetCount() const { return m_Links.size(); }
    UserList& GetPeer(size_t index) const { return *m_Links[index].peer; }

private:
    struct Link
    {
        UserList* peer;
        // Where the partner entry (the one naming this list) sits in the peer.
        uint32_t indexInPeer;
    };

    // Drops entry index of this list only; the last entry moves into its place.
    void RemoveEntry(uint32_t index);

    Object* m_Owner;
    dynamic_array<Link> m_Links;
};
