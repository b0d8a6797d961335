#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// Option bits of an engine message.
enum EngineMessageOptions : int32_t
{
    kMessageNoOptions = 0,
    kMessageDeliveredToScripts = 1,
    // Applied by the script handler: disabled script components do not receive it.
    kMessageNotSentToDisabledScripts = 4,
    // Numbered first, so that a component's message mask can use bit (ID mod 32).
    kMessageMaskTracked = 8,
};

// A named notification that game objects deliver to their components. Each message is one object of
// static storage; it joins the process-wide registry when the static initialisers run, and gets its
// ID when FinalizeEngineMessages numbers the registry.
class EngineMessage
{
public:
    EngineMessage(const char* name, int32_t options, const Vuruz::Type* parameterType,
                  const char* scriptParameterName = nullptr);
    // Only messages declared in a narrower scope (tests) end before the process does.
    ~EngineMessage();
    EngineMessage(const EngineMessage&) = delete;
    EngineMessage& operator=(const EngineMessage&) = delete;

    const char* GetName() const { return m_Name; }
    const char* GetScriptParameterName() const { return m_ScriptParameterName; }
    const Vuruz::Type* GetParameterType() const { return m_ParameterType; }
    int32_t GetOptions() const { return m_Options; }
    bool HasOption(int32_t option) const { return (m_Options & option) != 0; }
    bool IsDeliveredToScripts() const { return HasOption(kMessageDeliveredToScripts); }
    bool IsMaskTracked() const { return HasOption(kMessageMaskTracked); }
    // -1 until the registry is finalised.
    int32_t GetMessageID() const { return m_MessageID; }

private:
    friend void FinalizeEngineMessages();
    static void JoinRegistry(void* message);
    static void LeaveRegistry(void* message);

    const char* m_Name;
    const char* m_ScriptParameterName;
    const Vuruz::Type* m_ParameterType;
    int32_t m_Options;
    int32_t m_MessageID;
    StaticInitNode m_Registration;
};

typedef dynamic_array<EngineMessage*> EngineMessageRegistry;

// Reports conflicting duplicate declarations, sorts the registry (mask-tracked first, then by name)
// and numbers it. Run once at engine start-up, after all classes are registered.
void FinalizeEngineMessages();

// Empty (never null) before the static initialisers ran.
const EngineMessageRegistry& GetEngineMessageRegistry();
int32_t GetMaskTrackedMessageCount();
// Null for an ID outside the registry.
const EngineMessage* GetEngineMessageByID(int32_t messageID);
