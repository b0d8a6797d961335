#pragma once
#include <atomic>
#include <cstdint>

class Object;

// Event codes passed to object event callbacks.
enum ObjectEventCode : int32_t
{
    kObjectWillBeDestroyedEvent = 2,
};

// Callbacks attached to one object (listeners that must hear of its destruction). Nodes of all
// objects come from one process-wide pool; the list is the object's head pointer only.
class ObjectEventList
{
public:
    typedef void (*Callback)(void* userData, Object* sender, int32_t eventCode);

    ObjectEventList() : m_Head(nullptr) {}
    ~ObjectEventList() { Clear(); }
    ObjectEventList(const ObjectEventList&) = delete;
    ObjectEventList& operator=(const ObjectEventList&) = delete;

    // New nodes go to the head.
    void Add(Callback callback, void* userData);
    // Unlinks and releases the first node with the pair; false when there is none.
    bool Remove(Callback callback, void* userData);
    bool Has(Callback callback, void* userData) const;
    bool IsEmpty() const { return m_Head == nullptr; }

    // Calls every node's callback with (user data, sender, code). A node removed by an earlier
    // callback of the same invocation is skipped: each node is pinned for the walk, and a pinned
    // node whose count fell back to 1 has lost its owner.
    void Invoke(Object* sender, int32_t eventCode);
    // Releases every node.
    void Clear();

private:
    struct Node
    {
        void* userData;
        Node* next;
        Callback callback;
        std::atomic<int32_t> refCount;
    };
    static void ReleaseNode(Node* node);

    Node* m_Head;
};
