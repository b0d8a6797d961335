#pragma once
#include <string>
#include "Tools/DataTool/SerializedFileWriter.h"

class PhysicsManager;

// The 3D physics settings as "globalgamemanagers" stores them. Version 10 is the manager's own
// transfer; 8 is the same record under its version number; 7 and older lack "m_AutoSyncTransforms";
// 3 and older keep the contacts generation as the flag "m_EnablePCM" (`enablePCM`); 1 keeps the
// trigger flag as "m_RaycastsHitTriggers".
ObjectBody MakePhysicsManagerBody(PhysicsManager& manager, int version, bool enablePCM = true);

// Adds the settings as the object of their slot; false with a message for an unknown version.
bool AddPhysicsManager(SerializedFileWriter& writer, PhysicsManager& manager, int version,
                       std::string* error = nullptr);
