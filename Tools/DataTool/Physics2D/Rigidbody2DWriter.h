#pragma once
#include "Tools/DataTool/SerializedFileWriter.h"

class Rigidbody2D;

// A rigid body as older data stores it. Version 4 is the component's own transfer; version 3 keeps
// the body kind as "m_IsKinematic" instead of "m_BodyType"; version 1 also keeps the frozen rotation
// as "m_FixedAngle" outside "m_Constraints".
ObjectBody MakeRigidbody2DBody(Rigidbody2D& rigidbody, int version);
