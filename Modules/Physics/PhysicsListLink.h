#pragma once
#include <cstddef>

// A link of a circular intrusive list; a head is a link whose owner is null. Bodies carry their own
// links so that joining and leaving a scene's lists allocates nothing.
struct PhysicsListLink
{
    PhysicsListLink* m_Prev = this;
    PhysicsListLink* m_Next = this;
    void* m_Owner = nullptr;

    PhysicsListLink() = default;
    explicit PhysicsListLink(void* owner) : m_Owner(owner) {}
    PhysicsListLink(const PhysicsListLink&) = delete;
    PhysicsListLink& operator=(const PhysicsListLink&) = delete;
    ~PhysicsListLink() { Unlink(); }

    bool IsLinked() const { return m_Next != this; }
    bool IsEmpty() const { return m_Next == this; }
    void Unlink()
    {
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = m_Next = this;
    }
    // Called on a head: links `link` first.
    void PushFront(PhysicsListLink& link)
    {
        link.Unlink();
        link.m_Next = m_Next;
        link.m_Prev = this;
        m_Next->m_Prev = &link;
        m_Next = &link;
    }
    void PushBack(PhysicsListLink& link)
    {
        link.Unlink();
        link.m_Prev = m_Prev;
        link.m_Next = this;
        m_Prev->m_Next = &link;
        m_Prev = &link;
    }
    size_t Count() const
    {
        size_t count = 0;
        for (const PhysicsListLink* link = m_Next; link != this; link = link->m_Next)
            ++count;
        return count;
    }
    template <class T> T* OwnerAs() const { return static_cast<T*>(m_Owner); }
};
