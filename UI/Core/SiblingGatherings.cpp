#include "UI/Core/SiblingGatherings.h"
#include <algorithm>

UIComponentGathering SiblingGatherings::Refill(const TransformChildren& children, int32_t index)
{
    auto* components = reinterpret_cast<VuruzEngine_Component* const*>(children.Items() + index);
    m_From = index;
    m_Count = UIComponentLookup_GatherKnown(components, std::min(kRun, children.Count() - index), m_Class, m_Run);
    if (m_Count > 0)
        return m_Run[0];
    // The first needs a look-up of its own; the run starts again after it.
    return UIComponentLookup_Gather(components[0], m_Class);
}
