#pragma once
#include "Tools/DataTool/SerializedFileWriter.h"

class Rigidbody;

// A rigid body as stored. Version 2 is the component's own transfer; version 1 keeps only
// "m_FreezeRotation" (true when any rotation axis is frozen) in place of "m_Constraints".
ObjectBody MakeRigidbodyBody(Rigidbody& body, int version);
