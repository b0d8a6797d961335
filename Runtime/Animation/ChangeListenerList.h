#pragma once
#include "Runtime/Animation/ChangeListener.h"
#include "Runtime/Utilities/DynamicArray.h"

// The listeners of one controller or motion. Notification works on a copy, so callbacks may add or
// remove listeners (themselves included, or others) safely: a listener removed during a
// notification is not called any more, one added hears the next notification.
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
    // Detaches every listener and calls it with reason 1, then frees the storage. Listeners that
    // try to join meanwhile stay detached.
    void Destroy();

    size_t GetCount() const { return m_Listeners.size(); }

private:
    bool Contains(const ChangeListener* listener) const;

    dynamic_array<ChangeListener*> m_Listeners;
    bool m_Destroying;
};
