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

    // Moves every node of the list headed by `list`, in order, to just before the anchor and
    // leaves that list empty. Both must be heads.
    static void SpliceBefore(ListNode& anchor, ListNode& list)
    {
        if (list.IsEmptyList() || &anchor == &list)
            return;
        ListNode* first = list.m_Next;
        ListNode* last = list.m_Prev;
        list.InitializeAsHead();
        first->m_Prev = anchor.m_Prev;
        last->m_Next = &anchor;
        anchor.m_Prev->m_Next = first;
        anchor.m_Prev = last;
    }

    // Exchanges the contents of two list heads; an empty side stays a valid empty head.
    static void SwapLists(ListNode& a, ListNode& b)
    {
        ListNode taken;
        taken.InitializeAsHead();
        SpliceBefore(taken, a);
        SpliceBefore(a, b);
        SpliceBefore(b, taken);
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

// Walks a list while the code it calls adds, removes or destroys nodes. All nodes move to a private
// list first; each step moves the next one back to the end of the walked list before handing it
// out, so the callee may unlink itself or any other node, and a node unlinked while still waiting
// is simply never reached. After a full walk the list holds its old nodes in their old order.
template <typename T> class ListIterator
{
public:
    explicit ListIterator(ListNode<T>& list) : m_List(list), m_Current(nullptr)
    {
        m_Pending.InitializeAsHead();
        ListNode<T>::SwapLists(m_List, m_Pending);
    }
    // A walk left early (a break, an exception) must not drop the nodes it has not reached.
    ~ListIterator() { ListNode<T>::SpliceBefore(m_List, m_Pending); }
    ListIterator(const ListIterator&) = delete;
    ListIterator& operator=(const ListIterator&) = delete;

    // The next node, already back in the walked list; null once the walk is done.
    ListNode<T>* RemoveCurrent()
    {
        if (m_Pending.IsEmptyList())
        {
            m_Current = nullptr;
            return nullptr;
        }
        m_Current = m_Pending.GetNext();
        ListNode<T>::InsertBefore(m_List, *m_Current);
        return m_Current;
    }
    // Only for identity checks: the callee may have destroyed it.
    ListNode<T>* GetCurrent() const { return m_Current; }

private:
    ListNode<T>& m_List;
    ListNode<T> m_Pending;
    ListNode<T>* m_Current;
};
