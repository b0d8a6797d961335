#include "UI/Core/SiblingGatherings.h"
#include <algorithm>

UIComponentGathering SiblingGatherings::Refill(VuruzEngine_Component* const* components, int32_t count, int32_t index)
{
    VuruzEngine_Component* const* run = components + index;
    m_From = index;
    m_Count = UIComponentLookup_GatherKnown(run, std::min(kRun, count - index), m_Class, m_Run);
    if (m_Count > 0)
        return m_Run[0];
    // The first needs a look-up of its own; the run starts again after it.
    return UIComponentLookup_Gather(run[0], m_Class);
}
