#include "Runtime/Animation/ChangeListenerList.h"
#include <algorithm>

ChangeListenerList::ChangeListenerList() : m_Listeners(kMemAnimation)
{
}

ChangeListenerList::~ChangeListenerList()
{
    Destroy();
}

void ChangeListenerList::Add(ChangeListener& listener)
{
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

void ChangeListenerList::Notify(int reason)
{
    const dynamic_array<ChangeListener*> copy(m_Listeners);
    for (ChangeListener* listener : copy)
        listener->Notify(reason);
}

void ChangeListenerList::Destroy()
{
    dynamic_array<ChangeListener*> copy(kMemAnimation);
    copy.swap(m_Listeners);
    m_Listeners.clear_dealloc();
    for (ChangeListener* listener : copy)
    {
        listener->m_List = nullptr;
        listener->Notify(ChangeListener::kDestroyed);
    }
}
