#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "UI/Core/TransformChildren.h"
#include "UI/Core/UIComponentLookup.h"

// A walk's gatherings of a transform's children by one class, as UIComponentLookup_Gather answers
// them, taken a run of siblings at a time while the walk runs no code: the walk drops the run once
// code may have run. Within an open gathering scope only.
class SiblingGatherings
{
public:
    explicit SiblingGatherings(ScriptingClass* klass) : m_Class(klass), m_From(0), m_Count(0) {}
    SiblingGatherings(const SiblingGatherings&) = delete;
    SiblingGatherings& operator=(const SiblingGatherings&) = delete;

    // The gathering of children[index], which is a component.
    UIComponentGathering Of(const TransformChildren& children, int32_t index)
    {
        return Of(reinterpret_cast<VuruzEngine_Component* const*>(children.Items()), children.Count(), index);
    }
    // The same over any components[0..count), such as a group's list of its children.
    UIComponentGathering Of(VuruzEngine_Component* const* components, int32_t count, int32_t index)
    {
        if (index >= m_From && index < m_From + m_Count)
            return m_Run[index - m_From];
        return Refill(components, count, index);
    }
    void Drop() { m_Count = 0; }
    // From index on, the first child whose gathering in the run taken is not empty, or the first past
    // that run: a walk passes over the children with nothing of the class without asking each.
    int32_t SkipEmpty(int32_t index) const
    {
        if (index < m_From)
            return index;
        const int32_t end = m_From + m_Count;
        while (index < end && m_Run[index - m_From].count == 0)
            ++index;
        return index;
    }

private:
    UIComponentGathering Refill(VuruzEngine_Component* const* components, int32_t count, int32_t index);

    static constexpr int32_t kRun = 64;
    ScriptingClass* m_Class;
    int32_t m_From;
    int32_t m_Count;
    UIComponentGathering m_Run[kRun];
};
