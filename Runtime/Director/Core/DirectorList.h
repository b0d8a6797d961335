#pragma once

// An intrusive doubly linked list element: nodes, outputs and graphs thread themselves into their
// owner's lists without allocating.
template <typename T>
class DirectorListNode
{
public:
    T* GetPrev() const { return m_Prev; }
    T* GetNext() const { return m_Next; }
    bool IsInList() const { return m_List != nullptr; }

private:
    template <typename U>
    friend class DirectorList;
    T* m_Prev = nullptr;
    T* m_Next = nullptr;
    const void* m_List = nullptr;
};

// An item's links: the item itself when it derives from its list node. A type that keeps its links
// in a member, away from its first bytes, declares an overload next to it.
template <typename T>
DirectorListNode<T>& DirectorListLinks(T& item)
{
    return item;
}

template <typename T>
class DirectorList
{
public:
    DirectorList() = default;
    DirectorList(const DirectorList&) = delete;
    DirectorList& operator=(const DirectorList&) = delete;

    T* First() const { return m_First; }
    bool IsEmpty() const { return m_First == nullptr; }

    void PushBack(T* item)
    {
        DirectorListNode<T>& node = DirectorListLinks(*item);
        node.m_Prev = m_Last;
        node.m_Next = nullptr;
        node.m_List = this;
        if (m_Last != nullptr)
            DirectorListLinks(*m_Last).m_Next = item;
        else
            m_First = item;
        m_Last = item;
    }
    void Remove(T* item)
    {
        DirectorListNode<T>& node = DirectorListLinks(*item);
        if (node.m_List != this)
            return;
        if (node.m_Prev != nullptr)
            DirectorListLinks(*node.m_Prev).m_Next = node.m_Next;
        else
            m_First = node.m_Next;
        if (node.m_Next != nullptr)
            DirectorListLinks(*node.m_Next).m_Prev = node.m_Prev;
        else
            m_Last = node.m_Prev;
        node.m_Prev = node.m_Next = nullptr;
        node.m_List = nullptr;
    }
    // The item's own list, whichever it is.
    static void Unlink(T* item)
    {
        DirectorListNode<T>& node = DirectorListLinks(*item);
        if (node.m_List != nullptr)
            const_cast<DirectorList*>(static_cast<const DirectorList*>(node.m_List))->Remove(item);
    }

private:
    T* m_First = nullptr;
    T* m_Last = nullptr;
};
