#pragma once
#include <cstdint>

class ControlIDList;
struct ScriptingMethod;

// Runs one behaviour's OnGUI method for the current event of the display, between the managed
// BeginGUI and EndGUI; whether the event came back used. An exception the managed GUI does not take
// over is logged against the behaviour, and the display's state is left as it was before the call.
bool DoBehaviourGUI(int32_t displayIndex, ControlIDList& controlIDs, int32_t layoutType, int32_t skinMode,
                    const ScriptingMethod* method, int32_t instanceID);
