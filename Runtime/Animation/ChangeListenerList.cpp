#include "Runtime/Animation/ChangeListenerList.h"
#include <algorithm>

ChangeListenerList::ChangeListenerList() : m_Listeners(kMemAnimation), m_Destroying(false)
{
}

ChangeListenerList::~ChangeListenerList()
{
    Destroy();
}

void ChangeListenerList::Add(ChangeListener& listener)
{
    // A list on its way out takes no one: the newcomer would be left pointing at it.
    if (m_Destroying)
    {
        listener.m_List = nullptr;
        return;
    }
    m_Listeners.push_back(&listener);
    listener.m_List = this;
}

void ChangeListenerList::Remove(ChangeListener& listener)
{
    ChangeListener** found = std::find(m_Listeners.begin(), m_Listeners.end(), &listener);
    if (found != m_Listeners.end())
        m_Listeners.erase(found);
    if (listener.m_List == this)
        listener.m_List = nullptr;
}

bool ChangeListenerList::Contains(const ChangeListener* listener) const
{
    return std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end();
}

void ChangeListenerList::Notify(int reason)
{
    const dynamic_array<ChangeListener*> copy(m_Listeners);
    for (ChangeListener* listener : copy)
    {
        // A callback may have removed or destroyed a later listener: the copy would still name it.
        if (Contains(listener))
            listener->Notify(reason);
    }
}

void ChangeListenerList::Destroy()
{
    if (m_Destroying)
        return;
    m_Destroying = true;
    // Taken from the list itself, one at a time: a listener that a callback destroys has already
    // removed itself and is never reached.
    while (!m_Listeners.empty())
    {
        ChangeListener* listener = m_Listeners[0];
        m_Listeners.erase(m_Listeners.begin());
        listener->m_List = nullptr;
        listener->Notify(ChangeListener::kDestroyed);
    }
    m_Listeners.clear_dealloc();
    m_Destroying = false;
}
