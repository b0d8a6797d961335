#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

struct GUIContent;

// The managed GUIContent as the GUI core takes it: converted into one of four native temporaries used
// in turn, so a converted content stays valid until four further conversions. No call keeps one
// longer. A null content converts to the empty one. Main thread only.
GUIContent& ManagedGUIContentToTemp(ScriptingObjectPtr content);
