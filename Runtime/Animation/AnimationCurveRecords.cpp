#include "Runtime/Animation/AnimationCurveRecords.h"
#include "Runtime/Logging/LogAssert.h"

void CompressRotationCurve(const QuaternionCurve& source, CompressedAnimationCurve& destination)
{
    destination.FromQuaternionCurve(source);
}

bool DecompressRotationCurve(const CompressedAnimationCurve& source, QuaternionCurve& destination)
{
    if (source.ToQuaternionCurve(destination))
        return true;
    // The packed data would read past its bytes or its keys: nothing of it is used.
    const int32_t rotationOrder = destination.curve.GetRotationOrder();
    destination.curve = AnimationCurveQuat();
    destination.curve.SetRotationOrder(rotationOrder);
    destination.path = source.m_Path;
    return false;
}
