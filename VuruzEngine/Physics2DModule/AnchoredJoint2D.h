#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/Physics2DModule/Joint2D.h"

// VuruzEngine.AnchoredJoint2D: a joint with an anchor on each of its two bodies.
struct VuruzEngine_AnchoredJoint2D
{
    VuruzEngine_Joint2D base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AnchoredJoint2D);

VuruzEngine_Vector2 AnchoredJoint2D_get_connectedAnchor(VuruzEngine_AnchoredJoint2D* self);
