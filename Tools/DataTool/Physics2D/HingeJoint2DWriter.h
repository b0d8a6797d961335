#pragma once
#include "Tools/DataTool/SerializedFileWriter.h"

class HingeJoint2D;

// A hinge joint as older data stores it. Version 4 is the joint's own transfer; version 3 and older
// have no "m_AutoConfigureConnectedAnchor". `oldCollisionName` stores the collision flag under its
// older name "m_CollideConnected".
ObjectBody MakeHingeJoint2DBody(HingeJoint2D& joint, int version, bool oldCollisionName = false);
