#pragma once
// The state-machine behaviour message dispatcher of one controller playable. It looks the
// behaviours of a state (or sub-state machine) and layer up in the controller's behaviour ranges,
// picks the method from each behaviour's script message table and calls it.
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Director/Core/DirectorHandles.h"

class Object;

// Message ids (one bit each) as the state machines and the update pipeline send them.
enum StateMachineBehaviourMessage : int32_t
{
    kStateMachineMessageStateEnter = 1,
    kStateMachineMessageStateExit = 2,
    kStateMachineMessageStateUpdate = 4,
    kStateMachineMessageStateMove = 8,
    kStateMachineMessageStateIK = 16,
    kStateMachineMessageMachineEnter = 32,
    kStateMachineMessageMachineExit = 64,
};

// The script message slots the seven methods live in; the Animator registers their names
// (RegisterStateMachineBehaviourMessageSlots) when its class is initialised.
constexpr int32_t kFirstStateMachineBehaviourSlot = 21;
// The slot of a message id, or -1 for an id that is not exactly one of the seven bits.
int32_t StateMachineBehaviourMessageSlot(int32_t messageID);
// The script method name of a message id, or null.
const char* StateMachineBehaviourMessageName(int32_t messageID);
void RegisterStateMachineBehaviourMessageSlots();

// The arguments of one message, before the optional playable.
struct StateMachineBehaviourArguments
{
    ScriptingObjectPtr animator = nullptr;
    // State messages: the state's information and its layer; state-machine messages: the path hash.
    const AnimatorStateInfo* stateInfo = nullptr;
    int32_t layer = 0;
    int32_t pathHash = 0;
};

// The behaviour instance array as the dispatcher sees it.
class IStateMachineBehaviourInstances
{
public:
    virtual ~IStateMachineBehaviourInstances() = default;
    virtual size_t GetCount() const = 0;
    // Whether instance i exists, has a live managed instance and is enabled.
    virtual bool IsCallable(size_t i) const = 0;
    // The method of the slot, or null when the script has no message table or no such method.
    virtual ScriptingMethodPtr GetMethod(size_t i, int32_t slot) const = 0;
    virtual uint32_t GetParameterCount(ScriptingMethodPtr method) const = 0;
    // Calls the method; true when it completed without a managed exception.
    virtual bool Invoke(size_t i, ScriptingMethodPtr method, const StateMachineBehaviourArguments& arguments,
                        const HPlayable* playable) = 0;
};

class IStateMachineBehaviourSender
{
public:
    virtual ~IStateMachineBehaviourSender() = default;
    // Checked before every behaviour: a callee may have replaced the controller.
    virtual bool IsStillValid() const = 0;
    virtual IStateMachineBehaviourInstances* GetBehaviourInstances(const StateKey& key,
                                                                   const StateMachineBehaviourArguments& arguments,
                                                                   int32_t messageID, bool stateMessage) = 0;
    // The sorted {state id, layer} -> {first, count} map and the index array; null for none.
    virtual const StateMachineBehaviourVectorDescription* GetBehaviourRanges() const = 0;
};

class StateMachineBehaviourDispatcher
{
public:
    StateMachineBehaviourDispatcher() = default;
    StateMachineBehaviourDispatcher(IStateMachineBehaviourSender* sender, HPlayable playable, Object* animator,
                                    ScriptingObjectPtr animatorWrapper)
        : m_Sender(sender), m_Playable(playable), m_Animator(animator), m_AnimatorWrapper(animatorWrapper)
    {
    }

    bool SendStateMessage(const AnimatorStateInfo& info, int32_t layer, int32_t messageID);
    bool SendStateMachineMessage(uint32_t pathHash, int32_t layer, int32_t messageID);
    bool SendMessage(const StateKey& key, const StateMachineBehaviourArguments& arguments, int32_t messageID,
                     bool stateMessage);

private:
    IStateMachineBehaviourSender* m_Sender = nullptr;
    HPlayable m_Playable;
    Object* m_Animator = nullptr;
    ScriptingObjectPtr m_AnimatorWrapper = nullptr;
};

// The range of the key in the sorted map (lower bound by id then signed layer, then equality), or null.
const StateMachineBehaviourVectorDescription::Range* FindStateMachineBehaviourRange(
    const StateMachineBehaviourVectorDescription& ranges, const StateKey& key);
