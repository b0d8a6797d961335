/*
 * Collects pointers to message objects in one process-wide array and turns that array into a
 * numbered table. Constructing a message hooks it to start-up callbacks that add it to the array;
 * the registry's own callback has order -1, so the array exists before messages of order 0 join.
 * FinalizeEngineMessages then reports conflicting duplicates, sorts and hands out indices as IDs.
 * The array does not own the messages, so each one takes itself out when it ends.
 */
#include "Runtime/BaseClasses/EngineMessage.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
EngineMessageRegistry* s_Registry = nullptr;
int32_t s_MaskTrackedCount = 0;

void CreateRegistry(void*)
{
    if (s_Registry != nullptr)
        return;
    void* memory = MallocWithLabel(sizeof(EngineMessageRegistry), kMemPermanent, alignof(EngineMessageRegistry),
                                   __FILE__, __LINE__);
    s_Registry = new (memory) EngineMessageRegistry(kMemDynamicArray);
}

// Undoes the placement new of CreateRegistry by hand: destructor first, then the memory under the
// same label. The pointer must become null, because messages destroyed afterwards test it in
// LeaveRegistry.
void DestroyRegistry(void*)
{
    if (s_Registry == nullptr)
        return;
    s_Registry->~EngineMessageRegistry();
    FreeWithLabel(s_Registry, kMemPermanent);
    s_Registry = nullptr;
    s_MaskTrackedCount = 0;
}

// Before every message (order 0), so the messages always find it.
StaticInitRegistration s_RegistryRegistration(&CreateRegistry, &DestroyRegistry, -1);

bool NameLess(const EngineMessage* a, const EngineMessage* b)
{
    return std::strcmp(a->GetName(), b->GetName()) < 0;
}

// Two null texts are equal and null differs from any text; strcmp itself must not be given null.
bool SameText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

void ReportConflicts(const EngineMessage& first, const EngineMessage& other)
{
    const core::string definitions = core::string("There are conflicting definitions of the message: ") +
                                     first.GetName() +
                                     ". The parameter of one message has to be the same across all definitions of "
                                     "that message.";
    if (first.GetParameterType() != other.GetParameterType())
        ErrorString(definitions.c_str());
    if (!SameText(first.GetScriptParameterName(), other.GetScriptParameterName()))
        ErrorString(definitions.c_str());
    if (first.GetOptions() != other.GetOptions())
        ErrorString((core::string("There are conflicting options of the message: ") + first.GetName()).c_str());
}
} // namespace

EngineMessage::EngineMessage(const char* name, int32_t options, const Vuruz::Type* parameterType,
                             const char* scriptParameterName)
    : m_Name(name), m_ScriptParameterName(scriptParameterName), m_ParameterType(parameterType), m_Options(options),
      m_MessageID(-1), m_Registration()
{
    RegisterStaticInitAndCleanup(m_Registration, &EngineMessage::JoinRegistry, &EngineMessage::LeaveRegistry, 0, this);
}

EngineMessage::~EngineMessage()
{
    UnregisterStaticInitAndCleanup(m_Registration);
    // Harmless if the cleanup callback already ran: the message is then no longer found in the
    // array.
    LeaveRegistry(this);
}

void EngineMessage::JoinRegistry(void* message)
{
    if (s_Registry != nullptr)
        s_Registry->push_back(static_cast<EngineMessage*>(message));
}

// A message that ends must not stay reachable through the registry.
void EngineMessage::LeaveRegistry(void* message)
{
    EngineMessage* self = static_cast<EngineMessage*>(message);
    self->m_MessageID = -1;
    if (s_Registry == nullptr)
        return;
    EngineMessage** found = std::find(s_Registry->begin(), s_Registry->end(), self);
    if (found != s_Registry->end())
        s_Registry->erase(found);
}

void FinalizeEngineMessages()
{
    if (s_Registry == nullptr)
        return;
    EngineMessageRegistry& registry = *s_Registry;

    // Duplicates are compared with the first definition of their name; all of them stay registered.
    dynamic_array<const EngineMessage*> firstDefinitions(kMemTempAlloc);
    firstDefinitions.reserve(registry.size());
    for (const EngineMessage* message : registry)
    {
        // The list stays sorted by name because a new name goes in exactly where the search ended.
        // The registry is still in joining order here, so the first definition is the one that
        // joined first.
        const EngineMessage** at =
            std::lower_bound(firstDefinitions.begin(), firstDefinitions.end(), message, &NameLess);
        if (at != firstDefinitions.end() && std::strcmp((*at)->GetName(), message->GetName()) == 0)
            ReportConflicts(**at, *message);
        else
            firstDefinitions.insert(at, message);
    }

    // A tracked message "B" and an untracked "A" get IDs 0 and 1, since tracking outranks the
    // name. Duplicates stay neighbours, in no particular order between them.
    std::sort(registry.begin(), registry.end(),
              [](const EngineMessage* a, const EngineMessage* b)
              {
                  if (a->IsMaskTracked() != b->IsMaskTracked())
                      return a->IsMaskTracked();
                  return std::strcmp(a->GetName(), b->GetName()) < 0;
              });

    int32_t maskTracked = 0;
    for (size_t i = 0; i < registry.size(); ++i)
    {
        // Tracked messages lead the array, so their IDs run from 0 to the tracked count minus 1.
        registry[i]->m_MessageID = static_cast<int32_t>(i);
        if (registry[i]->IsMaskTracked())
            ++maskTracked;
    }
    s_MaskTrackedCount = maskTracked;
}

const EngineMessageRegistry& GetEngineMessageRegistry()
{
    static const EngineMessageRegistry s_Empty(kMemDynamicArray);
    return s_Registry != nullptr ? *s_Registry : s_Empty;
}

int32_t GetMaskTrackedMessageCount()
{
    return s_MaskTrackedCount;
}

// The ID is used directly as the index; the -1 of a message without a number gives null.
const EngineMessage* GetEngineMessageByID(int32_t messageID)
{
    if (s_Registry == nullptr || messageID < 0 || static_cast<size_t>(messageID) >= s_Registry->size())
        return nullptr;
    return (*s_Registry)[static_cast<size_t>(messageID)];
}
