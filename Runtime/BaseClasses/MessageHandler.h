#pragma once
#include <cstdint>
#include <type_traits>
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace Vuruz
{
class Component;
}
class Object;

typedef void (*MessageHandlerFunction)(Vuruz::Component* receiver, int32_t messageID, const MessageData& data);
// For receivers that need not be components (assets told of edits to what they use).
typedef void (*ObjectMessageHandlerFunction)(Object* receiver, int32_t messageID, const MessageData& data);
// True when the receiver (a script component) would handle the message.
typedef bool (*MessageCheckerFunction)(Vuruz::Component* receiver, int32_t messageID, const MessageData& data);

// What one class handles, by runtime type index.
struct MessageHandlerClassEntry
{
    explicit MessageHandlerClassEntry(MemLabelId label);

    // Both indexed by message ID; null where the class has no handler of its own.
    dynamic_array<MessageHandlerFunction> handlers;
    dynamic_array<const Vuruz::Type*> parameterTypes;
    // By message ID as well; a slot holds a handler here or in handlers, not in both.
    dynamic_array<ObjectMessageHandlerFunction> objectHandlers;
    MessageHandlerFunction genericHandler;
    MessageCheckerFunction genericChecker;
};

// An entry holds only pointers and arrays that keep no address of themselves.
template <> struct IsBitwiseRelocatable<MessageHandlerClassEntry> : std::true_type
{
};

// The process-wide table of which class handles which message. Classes register handlers during
// their class initialisation; Initialize then spreads them down the class tree and flattens the
// result into one bit per (class, message), so that a send costs a bit test per component.
class MessageHandler
{
public:
    typedef MessageHandlerClassEntry ClassEntry;

    MessageHandler();
    ~MessageHandler();
    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;

    // The class tree's root (Object); set at start-up right after the messages are finalised.
    void SetRootType(const Vuruz::Type* root) { m_RootType = root; }
    const Vuruz::Type* GetRootType() const { return m_RootType; }

    // Needs the message's ID, so only after FinalizeEngineMessages.
    void RegisterMessageCallback(const Vuruz::Type* classType, const EngineMessage& message,
                                 MessageHandlerFunction handler, const Vuruz::Type* parameterType);
    // The same for a handler that takes any object, component or not; it replaces a component
    // handler of the class for the message, and the other way round.
    void RegisterObjectMessageCallback(const Vuruz::Type* classType, const EngineMessage& message,
                                       ObjectMessageHandlerFunction handler, const Vuruz::Type* parameterType);
    void RegisterGenericCallback(const Vuruz::Type* classType, MessageHandlerFunction handler,
                                 MessageCheckerFunction checker);

    // Builds the bit table; handlers registered afterwards get no bits.
    void Initialize();
    void Cleanup();

    // The bit that dispatch tests; false outside the table (classes or messages added after Initialize).
    bool HasMessageCallback(RuntimeTypeIndex classIndex, int32_t messageID) const
    {
        if (classIndex >= static_cast<uint32_t>(m_ClassCount) || messageID < 0 || messageID >= m_MessageCount)
            return false;
        const uint32_t bit = static_cast<uint32_t>(messageID) * static_cast<uint32_t>(m_ClassCount) + classIndex;
        return (m_HandledBits[bit >> 5] & (1u << (bit & 31))) != 0;
    }

    void HandleMessage(RuntimeTypeIndex classIndex, Vuruz::Component* receiver, int32_t messageID,
                       const MessageData& data) const;
    // Delivery to an object that is not a component: only handlers taking any object are called.
    void HandleObjectMessage(RuntimeTypeIndex classIndex, Object* receiver, int32_t messageID,
                             const MessageData& data) const;
    bool WillHandleMessage(RuntimeTypeIndex classIndex, Vuruz::Component* receiver, const EngineMessage& message) const;

    int32_t GetClassCount() const { return m_ClassCount; }
    int32_t GetMessageCount() const { return m_MessageCount; }
    size_t GetClassEntryCount() const { return m_ClassEntries.size(); }
    const ClassEntry* GetClassEntry(RuntimeTypeIndex classIndex) const
    {
        return classIndex < m_ClassEntries.size() ? &m_ClassEntries[classIndex] : nullptr;
    }

private:
    ClassEntry* PrepareClassEntry(const Vuruz::Type* classType);
    // The entry's slot for the message, both handler arrays grown to hold it; -1 without an ID.
    int32_t PrepareMessageSlot(ClassEntry& entry, const EngineMessage& message);
    // Sets the message's slot to one handler, the other kind being null.
    void SetMessageCallback(const Vuruz::Type* classType, const EngineMessage& message, MessageHandlerFunction handler,
                            ObjectMessageHandlerFunction objectHandler, const Vuruz::Type* parameterType);

    const Vuruz::Type* m_RootType;
    dynamic_array<uint32_t> m_HandledBits;
    dynamic_array<ClassEntry> m_ClassEntries;
    int32_t m_ClassCount;
    int32_t m_MessageCount;
};

// Created on first use.
MessageHandler& GetMessageHandler();
