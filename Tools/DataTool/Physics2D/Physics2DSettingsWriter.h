#pragma once
#include <string>
#include "Tools/DataTool/SerializedFileWriter.h"

class Physics2DSettings;

// The 2D physics settings as "globalgamemanagers" stores them. Version 4 is the settings' own
// transfer; version 3 lacks "m_AutoSyncTransforms"; `oldNames` stores the fields under the names
// older data used ("m_RaycastsHitTriggers", "m_RaycastsStartInColliders", "m_MinPenetrationForPenalty").
ObjectBody MakePhysics2DSettingsBody(Physics2DSettings& settings, int version, bool oldNames = false);

// Adds the settings as the object of their slot; false with a message for a version other than 3 or 4.
bool AddPhysics2DSettings(SerializedFileWriter& writer, Physics2DSettings& settings, int version,
                          std::string* error = nullptr);
