#pragma once
#include "Tools/DataTool/SerializedFileWriter.h"

class CircleCollider2D;
class BoxCollider2D;

// Circle and box colliders as version 1 data stores them: the offset under "m_Center". Version 2 is
// the colliders' own transfer.
ObjectBody MakeCircleCollider2DBody(CircleCollider2D& circle, int version);
ObjectBody MakeBoxCollider2DBody(BoxCollider2D& box, int version);
