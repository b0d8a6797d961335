#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.XR.XRNode: the tracked places the engine reports, in its node-type numbering.
struct VuruzEngine_XR_XRNode
{
    int32_t value__;
};
struct VuruzEngine_XR_XRNode_StaticFields
{
    int32_t LeftEye;
    int32_t RightEye;
    int32_t CenterEye;
    int32_t Head;
    int32_t LeftHand;
    int32_t RightHand;
    int32_t GameController;
    int32_t TrackingReference;
    int32_t HardwareTracker;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_XR_XRNode);
