/*
 * Stores events in raw blocks of 64 slots and addresses them by m_Start plus an index. Push
 * constructs an event in its slot, and removal destroys it by hand, so exactly the slots from
 * m_Start up to m_Start + m_Count hold live events.
 */
#include "Runtime/Input/GUIEventQueue.h"
#include <new>
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
LazyStatic<GUIEventQueue> s_EventQueue(kMemManager, "GUIEventManager", "Managers");

bool IsDroppedType(int32_t type)
{
    switch (type)
    {
    case 9:
    case 10:
    case 11:
    case 15:
    case 16:
    case 20:
    case 21:
        return true;
    default:
        return false;
    }
}

GUIEvent* AllocateBlock()
{
    return static_cast<GUIEvent*>(::operator new(sizeof(GUIEvent) * GUIEventQueue::kBlockSize));
}
} // namespace

GUIEventQueue& GetCurrentEventState()
{
    return s_EventQueue.Get();
}

GUIEventQueue::~GUIEventQueue()
{
    // Freeing a block runs no destructors, so the live events must release their command names
    // first.
    Clear();
    for (GUIEvent* block : m_Blocks)
        ::operator delete(block);
}

GUIEvent& GUIEventQueue::Slot(int32_t index) const
{
    // With m_Start 70, index 60 is position 130: block 2, slot 2.
    const int32_t position = m_Start + index;
    return m_Blocks[position / kBlockSize][position % kBlockSize];
}

void GUIEventQueue::Push(const GUIEvent& event)
{
    if (IsDroppedType(event.m_Type))
        return;
    const int32_t position = m_Start + m_Count;
    // True only when the last block is used up or none exists yet. Growing moves the block
    // pointers, not the events, so references to queued events survive a push.
    if (position == static_cast<int32_t>(m_Blocks.size()) * kBlockSize)
        m_Blocks.push_back(AllocateBlock());
    new (&m_Blocks[position / kBlockSize][position % kBlockSize]) GUIEvent(event);
    ++m_Count;
}

bool GUIEventQueue::PopFront(GUIEvent& out)
{
    if (m_Count == 0)
        return false;
    GUIEvent::Assign(out, Slot(0));
    DropFront();
    return true;
}

void GUIEventQueue::DropFront()
{
    Slot(0).~GUIEvent();
    ++m_Start;
    --m_Count;
    TrimFrontBlock();
}

void GUIEventQueue::TrimFrontBlock()
{
    // At most one spare block stays in front of the first event.
    if (m_Start >= 2 * kBlockSize)
    {
        ::operator delete(m_Blocks.front());
        // From a start of 128 the first block goes and the start becomes 64, which names the same
        // event as before.
        m_Blocks.erase(m_Blocks.begin());
        m_Start -= kBlockSize;
    }
}

void GUIEventQueue::EraseAt(int32_t index)
{
    if (index < 0 || index >= m_Count)
        return;
    // The shorter side moves: erasing index 2 of 10 shifts events 1 and 0 back by one and drops
    // the front slot.
    if (index < m_Count / 2)
    {
        for (int32_t i = index; i > 0; --i)
            GUIEvent::Assign(Slot(i), Slot(i - 1));
        DropFront();
    }
    else
    {
        for (int32_t i = index; i + 1 < m_Count; ++i)
            GUIEvent::Assign(Slot(i), Slot(i + 1));
        Slot(m_Count - 1).~GUIEvent();
        --m_Count;
    }
}

const GUIEvent* GUIEventQueue::FindLastForDisplay(int32_t displayIndex) const
{
    for (int32_t i = m_Count - 1; i >= 0; --i)
    {
        const GUIEvent& event = Slot(i);
        if (event.m_DisplayIndex == displayIndex)
            return &event;
    }
    return nullptr;
}

void GUIEventQueue::Clear()
{
    // Must run before m_Start changes, since Slot depends on it.
    for (int32_t i = 0; i < m_Count; ++i)
        Slot(i).~GUIEvent();
    m_Count = 0;
    while (m_Blocks.size() > 2)
    {
        ::operator delete(m_Blocks.back());
        m_Blocks.pop_back();
    }
    // The middle of what remains, so both ends have room.
    m_Start = m_Blocks.size() == 2 ? kBlockSize : (m_Blocks.size() == 1 ? kBlockSize / 2 : 0);
}
