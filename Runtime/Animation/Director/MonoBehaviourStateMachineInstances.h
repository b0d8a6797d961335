/*
 * Adapts a controller's list of behaviour IDs to the interface the message dispatcher calls.
 */
#pragma once
#include "Runtime/Animation/Director/StateMachineBehaviourDispatcher.h"
#include "Runtime/Utilities/DynamicArray.h"

class MonoBehaviour;

// A controller playable's behaviour list (instance IDs of MonoBehaviours) called through the
// scripting runtime.
class MonoBehaviourStateMachineInstances : public IStateMachineBehaviourInstances
{
public:
    explicit MonoBehaviourStateMachineInstances(const dynamic_array<int32_t>* list = nullptr) : m_List(list) {}
    void SetList(const dynamic_array<int32_t>* list) { m_List = list; }
    size_t GetCount() const override;
    bool IsCallable(size_t i) const override;
    ScriptingMethodPtr GetMethod(size_t i, int32_t slot) const override;
    uint32_t GetParameterCount(ScriptingMethodPtr method) const override;
    bool Invoke(size_t i, ScriptingMethodPtr method, const StateMachineBehaviourArguments& arguments,
                const HPlayable* playable) override;

private:
    MonoBehaviour* At(size_t i) const;

    // Borrowed, not copied: the owner must keep the list alive or call SetList before it goes.
    // Null counts as an empty list, and changes to the list are seen on the next call.
    const dynamic_array<int32_t>* m_List;
};
