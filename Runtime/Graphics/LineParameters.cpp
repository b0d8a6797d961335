#include "Runtime/Graphics/LineParameters.h"

LineParameters::LineParameters()
    : widthMultiplier(1.0f), numCornerVertices(0), numCapVertices(0), alignment(0), textureMode(0),
      shadowBias(0.5f), generateLightingData(false), m_RefCount(1)
{
    AnimationCurve::KeyframeType key;
    key.time = 0.0f;
    key.value = 1.0f;
    widthCurve.AddKey(key);
}

void LineParameters::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
