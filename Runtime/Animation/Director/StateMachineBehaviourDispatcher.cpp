/*
 * Delivers state and state-machine messages to the script behaviours attached to a state and
 * layer. The two public senders build a key and arguments, then SendMessage finds the key's range
 * of behaviour indices and calls each behaviour that is callable and has the method. A message id
 * is a single bit whose position gives both the script slot and the method name, so the name
 * table, the slots and the id values must keep the same order. The slots have to be registered
 * before scripts can be asked for their methods.
 */
#include "Runtime/Animation/Director/StateMachineBehaviourDispatcher.h"
#include <algorithm>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/AnimationScriptingClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
const char* const kMessageNames[] = {"OnStateEnter",  "OnStateExit",         "OnStateUpdate",      "OnStateMove",
                                     "OnStateIK",     "OnStateMachineEnter", "OnStateMachineExit"};

int32_t MessageBit(int32_t messageID)
{
    // Only an exact single bit matches: 4 gives 2, while 0, 3 (two bits) and 128 give -1.
    for (int32_t bit = 0; bit < 7; ++bit)
        if (messageID == (1 << bit))
            return bit;
    return -1;
}

bool KeyLess(const StateKey& a, const StateKey& b)
{
    // State ids compare unsigned and layers signed. The ranges must be sorted in this same order,
    // or the binary search misses keys.
    if (a.m_StateID != b.m_StateID)
        return a.m_StateID < b.m_StateID;
    return a.m_LayerIndex < b.m_LayerIndex;
}
} // namespace

int32_t StateMachineBehaviourMessageSlot(int32_t messageID)
{
    const int32_t bit = MessageBit(messageID);
    // Id 4 is bit 2 and so slot 23; the last id, 64, is slot 27.
    return bit < 0 ? -1 : kFirstStateMachineBehaviourSlot + bit;
}

const char* StateMachineBehaviourMessageName(int32_t messageID)
{
    const int32_t bit = MessageBit(messageID);
    return bit < 0 ? nullptr : kMessageNames[bit];
}

namespace
{
// The state messages take (Animator, AnimatorStateInfo, int) and optionally the controller playable;
// the state-machine messages (Animator, int) and optionally the playable. Other counts go unchecked.
ScriptingMethodPtr CheckBehaviourMethod(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context,
                                        bool stateMessage)
{
    const AnimationScriptingClasses& animation = GetAnimationScriptingClasses();
    const CommonScriptingClasses* common = GetCommonScriptingClassesIfAvailable();
    const ScriptingClassPtr int32 = common != nullptr ? common->int32 : nullptr;
    const uint32_t count = scripting_method_get_param_count(method);
    const ScriptingClassPtr state[] = {animation.animator, animation.animatorStateInfo, int32,
                                       animation.animatorControllerPlayable};
    const ScriptingClassPtr machine[] = {animation.animator, int32, animation.animatorControllerPlayable};
    // The parameter count without the playable. A state method with 3 or 4 parameters is checked,
    // a machine method with 2 or 3; passing the real count leaves the playable's class out of the
    // check when the method does not take it.
    const uint32_t shorter = stateMessage ? 3 : 2;
    if (count != shorter && count != shorter + 1)
        return method;
    return MonoScriptCache::CheckMethodParameters(method, klass, stateMessage ? state : machine,
                                                  static_cast<int32_t>(count), context)
               ? method
               : nullptr;
}

ScriptingMethodPtr CheckStateMethod(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context)
{
    return CheckBehaviourMethod(method, klass, context, true);
}

ScriptingMethodPtr CheckStateMachineMethod(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context)
{
    return CheckBehaviourMethod(method, klass, context, false);
}
} // namespace

void RegisterStateMachineBehaviourMessageSlots()
{
    // Bits 0 to 4 are the state messages and bits 5 and 6 the machine messages, which take no
    // state information and so need the other check.
    for (int32_t bit = 0; bit < 7; ++bit)
        RegisterScriptMessageSlot(kFirstStateMachineBehaviourSlot + bit,
                                  bit < 5 ? &CheckStateMethod : &CheckStateMachineMethod, kMessageNames[bit]);
}

const StateMachineBehaviourVectorDescription::Range* FindStateMachineBehaviourRange(
    const StateMachineBehaviourVectorDescription& ranges, const StateKey& key)
{
    const auto& pairs = ranges.m_StateMachineBehaviourRanges;
    const auto* found = std::lower_bound(pairs.begin(), pairs.end(), key,
                                         [](const StateMachineBehaviourVectorDescription::Range& entry,
                                            const StateKey& wanted) { return KeyLess(entry.first, wanted); });
    // The lower bound is only the first entry not below the key. With entries {5, 0} and {5, 2},
    // the key {5, 1} lands on {5, 2} and has to be refused here.
    if (found == pairs.end() || found->first.m_StateID != key.m_StateID ||
        found->first.m_LayerIndex != key.m_LayerIndex)
        return nullptr;
    return found;
}

bool StateMachineBehaviourDispatcher::SendStateMessage(const AnimatorStateInfo& info, int32_t layer,
                                                       int32_t messageID)
{
    StateMachineBehaviourArguments arguments;
    arguments.animator = m_AnimatorWrapper;
    // Only the address is kept, so info must stay alive until the send returns, including through
    // the script calls.
    arguments.stateInfo = &info;
    arguments.layer = layer;
    StateKey key;
    // The signed hash is reinterpreted as unsigned to match the type and the sort order of the
    // range keys.
    key.m_StateID = static_cast<uint32_t>(info.fullPathHash);
    key.m_LayerIndex = layer;
    return SendMessage(key, arguments, messageID, true);
}

bool StateMachineBehaviourDispatcher::SendStateMachineMessage(uint32_t pathHash, int32_t layer, int32_t messageID)
{
    StateMachineBehaviourArguments arguments;
    arguments.animator = m_AnimatorWrapper;
    arguments.pathHash = static_cast<int32_t>(pathHash);
    arguments.layer = layer;
    StateKey key;
    key.m_StateID = pathHash;
    key.m_LayerIndex = layer;
    return SendMessage(key, arguments, messageID, false);
}

bool StateMachineBehaviourDispatcher::SendMessage(const StateKey& key, const StateMachineBehaviourArguments& arguments,
                                                  int32_t messageID, bool stateMessage)
{
    if (m_Sender == nullptr)
        return false;
    IStateMachineBehaviourInstances* instances =
        m_Sender->GetBehaviourInstances(key, arguments, messageID, stateMessage);
    const StateMachineBehaviourVectorDescription* ranges = m_Sender->GetBehaviourRanges();
    if (instances == nullptr || ranges == nullptr)
        return false;
    const StateMachineBehaviourVectorDescription::Range* range = FindStateMachineBehaviourRange(*ranges, key);
    if (range == nullptr)
        return false;

    bool delivered = false;
    // The range points into the index array, not at behaviours: start 4 and count 2 mean the
    // behaviours numbered indices[4] and indices[5].
    const uint32_t first = range->second.m_StartIndex;
    const uint32_t count = range->second.m_Count;
    const auto& indices = ranges->m_StateMachineBehaviourIndices;
    for (uint32_t i = first; i < first + count; ++i)
    {
        // This has to come before indices and instances are touched again, because they belong to
        // a controller that the previous callee may have replaced. What was delivered so far is
        // still reported.
        if (!m_Sender->IsStillValid())
            return delivered;
        if (i >= indices.size())
            break;
        const size_t behaviour = indices[i];
        if (behaviour >= instances->GetCount() || !instances->IsCallable(behaviour))
            continue;
        const int32_t slot = StateMachineBehaviourMessageSlot(messageID);
        // An unknown id warns once for each callable behaviour in the range, and not at all when
        // none is callable.
        if (slot < 0)
        {
            WarningStringObject(Format("Unknow Message ID: %x", static_cast<unsigned>(messageID)).c_str(),
                                m_Animator != nullptr ? m_Animator->GetInstanceID() : 0);
            continue;
        }
        ScriptingMethodPtr method = instances->GetMethod(behaviour, slot);
        if (method == nullptr)
            continue;
        const uint32_t parameters = instances->GetParameterCount(method);
        // The playable is passed only to methods that declare the extra last parameter: the fourth
        // for a state message, the third for a machine message.
        const bool withPlayable = stateMessage ? parameters == 4 : parameters == 3;
        // One call that ends without an exception is enough for a true result; an exception in one
        // behaviour does not stop the ones after it.
        if (instances->Invoke(behaviour, method, arguments, withPlayable ? &m_Playable : nullptr))
            delivered = true;
    }
    return delivered;
}
