/*
 * Keeps the registrations in a list under a mutex and calls the handlers with that mutex released,
 * so a handler may post, add or remove on the same centre. Post first copies references to the
 * matching entries, which keeps a handler alive while it runs even if it is removed meanwhile.
 * Both RemoveObserver overloads and Reset go through RemoveWhere, which clears the flag that Post
 * reads before each call.
 */
#include "Platform/UIKit/NotificationCenter.h"
#include <atomic>

struct NotificationCenter::Entry
{
    const void* observer;
    std::string name;
    Handler handler;
    // Cleared on removal, so a post already under way skips it.
    std::atomic<bool> registered{true};
};

NotificationCenter& NotificationCenter::GetDefault()
{
    // Never destroyed: Terminate exits from inside a handler, and other statics may still post on the way out.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

void NotificationCenter::AddObserver(const void* observer, const std::string& name, Handler handler)
{
    // Calling an empty std::function throws, so one is never stored for Post to run into.
    if (!handler)
        return;
    std::shared_ptr<Entry> entry = std::make_shared<Entry>();
    entry->observer = observer;
    entry->name = name;
    entry->handler = std::move(handler);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries.push_back(std::move(entry));
}

void NotificationCenter::RemoveWhere(const std::function<bool(const Entry&)>& match)
{
    // Handlers are destroyed after the lock is released: their captures may post or remove.
    std::vector<std::shared_ptr<Entry>> removed;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Splitting into two lists keeps the survivors in registration order, the order Post
        // delivers in.
        std::vector<std::shared_ptr<Entry>> kept;
        for (std::shared_ptr<Entry>& entry : m_Entries)
        {
            // The predicate runs with the mutex held and must not call back into the centre.
            if (match(*entry))
            {
                entry->registered.store(false, std::memory_order_release);
                removed.push_back(std::move(entry));
            }
            else
            {
                kept.push_back(std::move(entry));
            }
        }
        m_Entries.swap(kept);
    }
}

void NotificationCenter::RemoveObserver(const void* observer, const std::string& name)
{
    RemoveWhere([&](const Entry& entry) { return entry.observer == observer && entry.name == name; });
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    RemoveWhere([&](const Entry& entry) { return entry.observer == observer; });
}

void NotificationCenter::Post(const std::string& name, const void* object, std::map<std::string, std::any> userInfo)
{
    Notification notification;
    notification.name = name;
    notification.object = object;
    notification.userInfo = std::move(userInfo);
    std::vector<std::shared_ptr<Entry>> receivers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const std::shared_ptr<Entry>& entry : m_Entries)
        {
            if (entry->name.empty() || entry->name == name)
                receivers.push_back(entry);
        }
    }
    for (const std::shared_ptr<Entry>& entry : receivers)
    {
        if (entry->registered.load(std::memory_order_acquire))
            entry->handler(notification);
    }
}

size_t NotificationCenter::GetObserverCount(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    size_t count = 0;
    for (const std::shared_ptr<Entry>& entry : m_Entries)
    {
        // Exact match only: an observer of every notification is counted under the empty name, not
        // under the names it also receives.
        if (entry->name == name)
            ++count;
    }
    return count;
}

void NotificationCenter::Reset()
{
    RemoveWhere([](const Entry&) { return true; });
}
