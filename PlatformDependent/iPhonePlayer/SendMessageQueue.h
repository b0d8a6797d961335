#pragma once
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/SendMessageValue.h"
#include "Runtime/Threads/Mutex.h"

// Messages that native code outside the engine addresses to a game object by name. They may be
// queued from any thread and are delivered on the main thread once per frame.
struct QueuedSendMessage
{
    std::string objectName;
    std::string methodName;
    SendMessageValue argument;
};

class SendMessageQueue
{
public:
    void Queue(QueuedSendMessage message);
    // Main thread. Delivers every message, also those that receivers queue meanwhile, then empties
    // the queue. Other threads that queue wait until the pass ends.
    void Process();
    size_t GetCount();

private:
    // Recursive: a receiver on the main thread may queue while the pass holds it.
    Mutex m_Mutex;
    std::vector<QueuedSendMessage> m_Messages;
};

// The process's queue, created on first use and never destroyed.
SendMessageQueue& GetSendMessageQueue();
// Null texts count as empty; the message arrives as a string argument.
void QueueSendMessage(const char* objectName, const char* methodName, const char* message);
void ProcessQueuedSendMessages();
