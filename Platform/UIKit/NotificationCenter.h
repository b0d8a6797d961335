#pragma once
#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Notification
{
    std::string name;
    const void* object = nullptr;
    std::map<std::string, std::any> userInfo;
};

// Delivers named notifications to the observers registered for them, synchronously on the posting
// thread in registration order. Any thread.
class NotificationCenter
{
public:
    typedef std::function<void(const Notification&)> Handler;

    static NotificationCenter& GetDefault();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // An empty name observes every notification. Adding the same observer and name twice adds a second
    // entry, as on the device.
    void AddObserver(const void* observer, const std::string& name, Handler handler);
    void RemoveObserver(const void* observer, const std::string& name);
    // Every name.
    void RemoveObserver(const void* observer);
    // Observers added during a post are not called by it; removed ones are not called after removal.
    void Post(const std::string& name, const void* object, std::map<std::string, std::any> userInfo = {});
    size_t GetObserverCount(const std::string& name) const;
    // Tests.
    void Reset();

private:
    struct Entry;
    void RemoveWhere(const std::function<bool(const Entry&)>& match);

    mutable std::mutex m_Mutex;
    std::vector<std::shared_ptr<Entry>> m_Entries;
};
