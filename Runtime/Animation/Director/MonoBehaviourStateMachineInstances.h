#pragma once
#include "Runtime/Animation/Director/StateMachineBehaviourDispatcher.h"

// The controller's behaviour list (PPtr<MonoBehaviour>) called through the scripting runtime.
class MonoBehaviourStateMachineInstances : public IStateMachineBehaviourInstances
{
public:
    explicit MonoBehaviourStateMachineInstances(const StateMachineBehaviourVector* vector = nullptr)
        : m_Vector(vector)
    {
    }
    void SetVector(const StateMachineBehaviourVector* vector) { m_Vector = vector; }
    size_t GetCount() const override;
    bool IsCallable(size_t i) const override;
    ScriptingMethodPtr GetMethod(size_t i, int32_t slot) const override;
    uint32_t GetParameterCount(ScriptingMethodPtr method) const override;
    bool Invoke(size_t i, ScriptingMethodPtr method, const StateMachineBehaviourArguments& arguments,
                const HPlayable* playable) override;

private:
    const StateMachineBehaviourVector* m_Vector;
};
