/*
 * Keeps one listener record in at most one list at a time, leaving the old list before joining the
 * next and on destruction.
 */
#include "Runtime/Animation/ChangeListener.h"
#include "Runtime/Animation/ChangeListenerList.h"

ChangeListener::ChangeListener() : m_List(nullptr), m_UserData(nullptr), m_Callback(nullptr)
{
}

ChangeListener& ChangeListener::operator=(const ChangeListener& other)
{
    if (this == &other || (m_List == other.m_List && m_UserData == other.m_UserData))
        return *this;
    Assign(other.m_List, other.m_UserData, other.m_Callback);
    return *this;
}

ChangeListener::~ChangeListener()
{
    if (m_List != nullptr)
        m_List->Remove(*this);
}

void ChangeListener::Assign(ChangeListenerList* list, void* userData, Callback callback)
{
    // Remove also clears m_List, so a null list leaves the record detached, with the new callback
    // and user data still stored.
    if (m_List != nullptr)
        m_List->Remove(*this);
    m_UserData = userData;
    m_Callback = callback;
    if (list != nullptr)
        list->Add(*this);
}

void ChangeListener::Notify(int reason) const
{
    if (m_Callback != nullptr)
        m_Callback(m_UserData, reason);
}
