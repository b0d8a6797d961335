#pragma once
#include "Runtime/Animation/ChangeListener.h"
#include "Runtime/Utilities/DynamicArray.h"

// The listeners of one controller or motion. Notification works on a copy, so callbacks may add or
// remove listeners (themselves included) safely.
class ChangeListenerList
{
public:
    ChangeListenerList();
    ChangeListenerList(const ChangeListenerList&) = delete;
    ChangeListenerList& operator=(const ChangeListenerList&) = delete;
    // Destroys the list: reason 1 to every listener.
    ~ChangeListenerList();

    void Add(ChangeListener& listener);
    // Erases the first entry that is the listener; later entries move down.
    void Remove(ChangeListener& listener);
    void Notify(int reason);
    // Frees the storage, then calls every listener of the copy with reason 1 and detaches it.
    void Destroy();

    size_t GetCount() const { return m_Listeners.size(); }

private:
    dynamic_array<ChangeListener*> m_Listeners;
};
