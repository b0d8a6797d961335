#pragma once

class ChangeListenerList;

// Kept by an object that wants to hear of changes of another (a clip playable of its clip, say):
// the list it is registered in, and the callback with its user data. Reasons: 0 modified, 1 destroyed.
class ChangeListener
{
public:
    enum Reason
    {
        kModified = 0,
        kDestroyed = 1
    };
    typedef void (*Callback)(void* userData, int reason);

    ChangeListener();
    ChangeListener(const ChangeListener&) = delete;
    // Leaves the current list and joins other's, taking its user data and callback; nothing
    // happens for the same record, or when both name the same list and user data.
    ChangeListener& operator=(const ChangeListener& other);
    ~ChangeListener();

    // Registers this record in list (or in none) with the given callback.
    void Assign(ChangeListenerList* list, void* userData, Callback callback);
    void Notify(int reason) const;

    ChangeListenerList* GetList() const { return m_List; }
    void* GetUserData() const { return m_UserData; }

private:
    friend class ChangeListenerList;

    ChangeListenerList* m_List;
    void* m_UserData;
    Callback m_Callback;
};
