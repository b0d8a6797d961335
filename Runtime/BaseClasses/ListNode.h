#pragma once

// An intrusive doubly linked list node {previous, next, data}; the node lives inside its owner and
// a list never owns its nodes. A list is a head node whose links point to itself when empty. An
// unlinked node has both links null.
template <typename T> class ListNode
{
public:
    explicit ListNode(T* data = nullptr) : m_Prev(nullptr), m_Next(nullptr), m_Data(data) {}
    // An owner that dies while listed must not leave its neighbours pointing at it.
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    // Makes this node an empty list head.
    void InitializeAsHead() { m_Prev = m_Next = this; }
    bool IsInList() const { return m_Prev != nullptr; }
    // For a head: whether its list holds no node.
    bool IsEmptyList() const { return m_Next == this; }

    void RemoveFromList()
    {
        if (m_Prev == nullptr)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = m_Next = nullptr;
    }

    // Unlinks the node from wherever it is, then links it just before the anchor; before a list's
    // head this appends at the end. Inserting a node before itself does nothing.
    static void InsertBefore(ListNode& anchor, ListNode& node)
    {
        if (&anchor == &node)
            return;
        node.RemoveFromList();
        node.m_Prev = anchor.m_Prev;
        node.m_Next = &anchor;
        anchor.m_Prev->m_Next = &node;
        anchor.m_Prev = &node;
    }

    T* GetData() const { return m_Data; }
    void SetData(T* data) { m_Data = data; }
    ListNode* GetPrev() const { return m_Prev; }
    ListNode* GetNext() const { return m_Next; }

private:
    ListNode* m_Prev;
    ListNode* m_Next;
    T* m_Data;
};
