#pragma once
#include "Tools/DataTool/SerializedFileWriter.h"

class PolygonCollider2D;

// A polygon collider as older data stores it: no tiling fields and the paths under "m_Poly".
// With oldName false, the collider's own transfer.
ObjectBody MakePolygonCollider2DBody(PolygonCollider2D& polygon, bool oldName);
