/*
 * Maps pairs of class and engine message to the function that handles them, and calls that
 * function when a message is sent. Registration fills one entry per class, found by runtime type
 * index, whose arrays are indexed by message ID. Initialize has to follow the registrations: it
 * copies handlers from base classes into derived ones and builds a bit table of which class
 * handles which message. Sending then needs a single entry lookup, with no walk up the base
 * classes.
 */
#include "Runtime/BaseClasses/MessageHandler.h"
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

MessageHandlerClassEntry::MessageHandlerClassEntry(MemLabelId label)
    : handlers(label), parameterTypes(label), objectHandlers(label), genericHandler(nullptr), genericChecker(nullptr)
{
}

MessageHandler::MessageHandler()
    : m_RootType(nullptr), m_HandledBits(kMemPermanent), m_ClassEntries(kMemPermanent), m_ClassCount(0),
      m_MessageCount(0)
{
}

MessageHandler::~MessageHandler()
{
    Cleanup();
}

// Returns the class's entry, growing the table to reach it. The pointer aims into m_ClassEntries,
// so it holds only until the table next grows. For a class at index 12, with a root at index 0
// that has a descendant count of 300, the table grows to 300 entries rather than 13.
MessageHandler::ClassEntry* MessageHandler::PrepareClassEntry(const Vuruz::Type* classType)
{
    if (classType == nullptr || !classType->HasValidRuntimeTypeIndex())
    {
        AssertString("Message callbacks can only be registered for classes that have a runtime type index");
        return nullptr;
    }
    // Room for the whole class tree at once, so the common case grows the table a single time.
    size_t required = classType->GetRuntimeTypeIndex() + 1;
    if (m_RootType != nullptr && m_RootType->GetDescendantCount() != 0)
    {
        const size_t rootEnd = m_RootType->GetRuntimeTypeIndex() + m_RootType->GetDescendantCount();
        if (rootEnd > required)
            required = rootEnd;
    }
    if (m_ClassEntries.size() < required)
    {
        m_ClassEntries.reserve(required);
        while (m_ClassEntries.size() < required)
            m_ClassEntries.push_back(ClassEntry(kMemPermanent));
    }
    return &m_ClassEntries[classType->GetRuntimeTypeIndex()];
}

// Makes room for the message and returns its ID, or -1; an ID of 5 needs six elements. The three
// arrays grow to the same length here and in Initialize, so an index valid for one is valid for
// the others.
int32_t MessageHandler::PrepareMessageSlot(ClassEntry& entry, const EngineMessage& message)
{
    const int32_t messageID = message.GetMessageID();
    // Without an ID the handler would land at index -1.
    if (messageID < 0)
    {
        AssertString("Message callbacks can only be registered after the engine messages are finalized");
        return -1;
    }
    const size_t count = static_cast<size_t>(messageID) + 1;
    if (entry.handlers.size() < count)
        entry.handlers.resize_with_value(count, nullptr);
    if (entry.parameterTypes.size() < count)
        entry.parameterTypes.resize_with_value(count, nullptr);
    if (entry.objectHandlers.size() < count)
        entry.objectHandlers.resize_with_value(count, nullptr);
    return messageID;
}

// Both registration functions end here and pass null for the kind of handler they do not use. All
// three values are written each time, so a later registration for the same class and message
// replaces the earlier one whole.
void MessageHandler::SetMessageCallback(const Vuruz::Type* classType, const EngineMessage& message,
                                        MessageHandlerFunction handler, ObjectMessageHandlerFunction objectHandler,
                                        const Vuruz::Type* parameterType)
{
    ClassEntry* entry = PrepareClassEntry(classType);
    if (entry == nullptr)
        return;
    const int32_t messageID = PrepareMessageSlot(*entry, message);
    if (messageID < 0)
        return;
    entry->handlers[static_cast<size_t>(messageID)] = handler;
    entry->objectHandlers[static_cast<size_t>(messageID)] = objectHandler;
    entry->parameterTypes[static_cast<size_t>(messageID)] = parameterType;
}

void MessageHandler::RegisterMessageCallback(const Vuruz::Type* classType, const EngineMessage& message,
                                             MessageHandlerFunction handler, const Vuruz::Type* parameterType)
{
    SetMessageCallback(classType, message, handler, nullptr, parameterType);
}

void MessageHandler::RegisterObjectMessageCallback(const Vuruz::Type* classType, const EngineMessage& message,
                                                   ObjectMessageHandlerFunction handler,
                                                   const Vuruz::Type* parameterType)
{
    SetMessageCallback(classType, message, nullptr, handler, parameterType);
}

// The generic handler is the fallback for messages whose slot is empty. WillHandleMessage asks the
// checker whether a receiver wants such a message; without a checker the answer is no.
void MessageHandler::RegisterGenericCallback(const Vuruz::Type* classType, MessageHandlerFunction handler,
                                             MessageCheckerFunction checker)
{
    ClassEntry* entry = PrepareClassEntry(classType);
    if (entry == nullptr)
        return;
    entry->genericHandler = handler;
    entry->genericChecker = checker;
}

// Inherited handlers are stored as if registered on the derived class. A base handler registered
// afterwards therefore does not reach derived classes by itself, and a second run leaves slots
// that are already filled as they are. The bits are rebuilt from nothing on each run.
void MessageHandler::Initialize()
{
    // Index order is pre-order, but the walk goes through every base anyway: a nearer base's
    // handler is taken first and never replaced by a farther one's.
    for (size_t c = 0; c < m_ClassEntries.size(); ++c)
    {
        const Vuruz::Type* type = Vuruz::Type::GetTypeByRuntimeTypeIndex(static_cast<RuntimeTypeIndex>(c));
        if (type == nullptr)
            continue;
        ClassEntry& entry = m_ClassEntries[c];
        for (const Vuruz::Type* base = type->GetBaseClass(); base != nullptr; base = base->GetBaseClass())
        {
            const size_t baseIndex = base->GetRuntimeTypeIndex();
            if (baseIndex >= m_ClassEntries.size() || baseIndex == c)
                continue;
            const ClassEntry& baseEntry = m_ClassEntries[baseIndex];
            const size_t baseCount = baseEntry.handlers.size();
            if (entry.handlers.size() < baseCount)
                entry.handlers.resize_with_value(baseCount, nullptr);
            if (entry.parameterTypes.size() < baseCount)
                entry.parameterTypes.resize_with_value(baseCount, nullptr);
            if (entry.objectHandlers.size() < baseCount)
                entry.objectHandlers.resize_with_value(baseCount, nullptr);
            // If A and its subclass B both handle message 4, a class C below B meets B first and
            // takes B's handler; A's is then passed over because the slot is full.
            for (size_t m = 0; m < baseCount; ++m)
            {
                // Either kind of handler fills the slot; only an empty slot takes the base's.
                if (entry.handlers[m] != nullptr || entry.objectHandlers[m] != nullptr)
                    continue;
                const ObjectMessageHandlerFunction baseObjectHandler =
                    m < baseEntry.objectHandlers.size() ? baseEntry.objectHandlers[m] : nullptr;
                if (baseEntry.handlers[m] != nullptr || baseObjectHandler != nullptr)
                {
                    entry.handlers[m] = baseEntry.handlers[m];
                    entry.objectHandlers[m] = baseObjectHandler;
                    entry.parameterTypes[m] = baseEntry.parameterTypes[m];
                }
            }
            // Handler and checker are inherited as a pair, so a class never combines its own
            // handler with a base's checker.
            if (entry.genericHandler == nullptr && baseEntry.genericHandler != nullptr)
            {
                entry.genericHandler = baseEntry.genericHandler;
                entry.genericChecker = baseEntry.genericChecker;
            }
        }
    }

    const EngineMessageRegistry& registry = GetEngineMessageRegistry();
    m_ClassCount = static_cast<int32_t>(m_ClassEntries.size());
    m_MessageCount = static_cast<int32_t>(registry.size());
    const size_t bitCount = static_cast<size_t>(m_ClassCount) * static_cast<size_t>(m_MessageCount);
    m_HandledBits.clear();
    // Rounded up to whole words: 10 classes and 7 messages give 70 bits, which take 3 words.
    m_HandledBits.resize_with_value((bitCount + 31) / 32, 0u);

    for (int32_t c = 0; c < m_ClassCount; ++c)
    {
        const ClassEntry& entry = m_ClassEntries[static_cast<size_t>(c)];
        for (int32_t m = 0; m < m_MessageCount; ++m)
        {
            // The position in the registry is used as the message ID, so the registry must be in
            // ID order.
            const EngineMessage& message = *registry[static_cast<size_t>(m)];
            const size_t slot = static_cast<size_t>(m);
            const bool hasHandler = (slot < entry.handlers.size() && entry.handlers[slot] != nullptr) ||
                                    (slot < entry.objectHandlers.size() && entry.objectHandlers[slot] != nullptr);
            // The bit speaks for the class as a whole; whether one particular receiver wants a
            // script message is left to the checker.
            bool handled = hasHandler || (entry.genericHandler != nullptr && message.IsDeliveredToScripts());
            const Vuruz::Type* registered = slot < entry.parameterTypes.size() ? entry.parameterTypes[slot] : nullptr;
            // A handler registered with a null parameter type is not compared. On a mismatch only
            // the bit is withheld; the handler stays in its entry.
            if (handled && registered != nullptr && registered != message.GetParameterType())
            {
                const Vuruz::Type* expected = message.GetParameterType();
                const core::string text = FormatString(
                    "The message: %s in the class with type index: %d uses a parameter type that is "
                    "different from the message's parameter type: %s != %s.",
                    message.GetName(), c, registered->GetName(), expected != nullptr ? expected->GetName() : "null");
                ErrorString(text.c_str());
                handled = false;
            }
            if (handled)
            {
                // The classes of one message lie side by side. With 10 classes, message 3 and
                // class 7 give bit 37, which is bit 5 of word 1.
                const uint32_t bit =
                    static_cast<uint32_t>(m) * static_cast<uint32_t>(m_ClassCount) + static_cast<uint32_t>(c);
                m_HandledBits[bit >> 5] |= 1u << (bit & 31);
            }
        }
    }
}

void MessageHandler::Cleanup()
{
    m_RootType = nullptr;
    m_HandledBits.clear_dealloc();
    m_ClassEntries.clear_dealloc();
    m_ClassCount = 0;
    m_MessageCount = 0;
}

// Calls at most one handler, the generic one last. It consults neither the handled bits nor the
// checker; an unknown class, a negative ID or a message without a handler does nothing.
void MessageHandler::HandleMessage(RuntimeTypeIndex classIndex, Vuruz::Component* receiver, int32_t messageID,
                                   const MessageData& data) const
{
    const ClassEntry* entry = GetClassEntry(classIndex);
    if (entry == nullptr || messageID < 0)
        return;
    const size_t slot = static_cast<size_t>(messageID);
    if (slot < entry->handlers.size() && entry->handlers[slot] != nullptr)
        entry->handlers[slot](receiver, messageID, data);
    else if (slot < entry->objectHandlers.size() && entry->objectHandlers[slot] != nullptr)
        entry->objectHandlers[slot](receiver, messageID, data);
    else if (entry->genericHandler != nullptr)
        entry->genericHandler(receiver, messageID, data);
}

// Only object handlers are tried, because the other two kinds take a component and this receiver
// need not be one.
void MessageHandler::HandleObjectMessage(RuntimeTypeIndex classIndex, Object* receiver, int32_t messageID,
                                         const MessageData& data) const
{
    const ClassEntry* entry = GetClassEntry(classIndex);
    if (entry == nullptr || messageID < 0)
        return;
    const size_t slot = static_cast<size_t>(messageID);
    if (slot < entry->objectHandlers.size() && entry->objectHandlers[slot] != nullptr)
        entry->objectHandlers[slot](receiver, messageID, data);
}

// Follows the same order as HandleMessage. A handler in the slot is enough by itself, but the
// generic one counts only if the checker agrees. The checker gets an empty MessageData, so it
// cannot judge by the argument.
bool MessageHandler::WillHandleMessage(RuntimeTypeIndex classIndex, Vuruz::Component* receiver,
                                       const EngineMessage& message) const
{
    const ClassEntry* entry = GetClassEntry(classIndex);
    const int32_t messageID = message.GetMessageID();
    if (entry == nullptr || messageID < 0)
        return false;
    const size_t slot = static_cast<size_t>(messageID);
    if (slot < entry->handlers.size() && entry->handlers[slot] != nullptr)
        return true;
    if (slot < entry->objectHandlers.size() && entry->objectHandlers[slot] != nullptr)
        return true;
    if (entry->genericHandler != nullptr && message.IsDeliveredToScripts())
        return entry->genericChecker != nullptr && entry->genericChecker(receiver, messageID, MessageData());
    return false;
}

MessageHandler& GetMessageHandler()
{
    // Created in permanent memory on the first call. The static is only a pointer, so no
    // destructor runs for the handler at process exit.
    static MessageHandler* s_Handler = nullptr;
    if (s_Handler == nullptr)
    {
        void* memory =
            MallocWithLabel(sizeof(MessageHandler), kMemPermanent, alignof(MessageHandler), __FILE__, __LINE__);
        s_Handler = new (memory) MessageHandler();
    }
    return *s_Handler;
}
