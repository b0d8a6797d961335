/*
 * Holds messages addressed to game objects by name and delivers them in the order they were
 * queued. QueueSendMessage copies its texts into a message and appends it to the one process
 * queue. ProcessQueuedSendMessages walks that queue under the same mutex, and Deliver resolves the
 * object, converts the argument and calls the method.
 */
#include "PlatformDependent/iPhonePlayer/SendMessageQueue.h"
#include <cstdio>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The name is resolved at delivery, not when the message is queued, so an object created in
// between is found. A missing object or receiver is printed and the message dropped; the pass goes
// on.
void Deliver(const QueuedSendMessage& message)
{
    Transform* transform = FindGameObjectByPath(core::string_ref(message.objectName.data(), message.objectName.size()));
    if (transform == nullptr)
    {
        std::printf("SendMessage: object %s not found!\n", message.objectName.c_str());
        return;
    }
    ScriptingObjectPtr argument = ConvertSendMessageValue(message.argument);
    if (!Scripting::SendScriptingMessage(transform->GetGameObject(), message.methodName.c_str(), argument))
        std::printf("SendMessage: object %s does not have receiver for function %s!\n", message.objectName.c_str(),
                    message.methodName.c_str());
}
} // namespace

void SendMessageQueue::Queue(QueuedSendMessage message)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Messages.push_back(std::move(message));
}

void SendMessageQueue::Process()
{
    Mutex::AutoLock lock(m_Mutex);
    // The size is read again on each turn, so messages appended by receivers are reached in this
    // pass: with two queued and the first receiver adding one, the loop runs three times.
    for (size_t i = 0; i < m_Messages.size(); ++i)
    {
        // A receiver that queues grows the vector; the message it is handling must not move under it.
        const QueuedSendMessage message = m_Messages[i];
        Deliver(message);
    }
    m_Messages.clear();
}

size_t SendMessageQueue::GetCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Messages.size();
}

SendMessageQueue& GetSendMessageQueue()
{
    // Thread-safe first construction; never destroyed, so a plug-in thread queueing at exit is safe.
    static SendMessageQueue* s_Queue = new SendMessageQueue();
    return *s_Queue;
}

void QueueSendMessage(const char* objectName, const char* methodName, const char* message)
{
    QueuedSendMessage queued;
    // A std::string must not be built from a null pointer, so null is replaced before the
    // assignment.
    queued.objectName = objectName != nullptr ? objectName : "";
    queued.methodName = methodName != nullptr ? methodName : "";
    queued.argument = SendMessageValue::String(message);
    GetSendMessageQueue().Queue(std::move(queued));
}

void ProcessQueuedSendMessages()
{
    GetSendMessageQueue().Process();
}
