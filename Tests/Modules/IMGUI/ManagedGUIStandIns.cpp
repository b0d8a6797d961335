#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Modules/IMGUI/IMGUITestSupport.h"

std::vector<std::string>& ManagedGUICalls()
{
    static std::vector<std::string> calls;
    return calls;
}

ManagedGUIAnswers& GetManagedGUIAnswers()
{
    static ManagedGUIAnswers answers;
    return answers;
}

namespace
{
void TakeCapture()
{
    ManagedGUICalls().push_back("TakeCapture");
}
void RemoveCapture()
{
    ManagedGUICalls().push_back("RemoveCapture");
}
void MarkGUIChanged()
{
    ManagedGUICalls().push_back("MarkGUIChanged");
}
void BeginGUI(int32_t skin, int32_t instanceID, int32_t layout)
{
    (void)instanceID;
    ManagedGUICalls().push_back("BeginGUI " + std::to_string(skin) + " " + std::to_string(layout));
}
void EndGUI(int32_t layout)
{
    ManagedGUICalls().push_back("EndGUI " + std::to_string(layout));
}
bool EndGUIFromException(ScriptingObject*)
{
    ManagedGUICalls().push_back("EndGUIFromException");
    return GetManagedGUIAnswers().exceptionHandled;
}
int32_t GetGUITargetAttrValue(ScriptingObject*, ScriptingString* method)
{
    ManagedGUICalls().push_back("GetGUITargetAttrValue " + scripting_string_to_utf8(method));
    return GetManagedGUIAnswers().targetDisplays;
}
void CallWindowDelegate(ScriptingObject*, int32_t id, int32_t, ScriptingObject*, int32_t, float, float, ScriptingObject*)
{
    ManagedGUICalls().push_back("CallWindowDelegate " + std::to_string(id));
    if (GetManagedGUIAnswers().windowFunction != nullptr)
        GetManagedGUIAnswers().windowFunction(id);
}
void MakeMasterEventCurrent(int32_t display)
{
    ManagedGUICalls().push_back("MakeMasterEventCurrent " + std::to_string(display));
}
} // namespace

const uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
VUZ_STAND_IN_METHOD("IMGUI", "GUIUtility", "TakeCapture", TakeCapture, "System.Void", "", kStatic);
VUZ_STAND_IN_METHOD("IMGUI", "GUIUtility", "RemoveCapture", RemoveCapture, "System.Void", "", kStatic);
VUZ_STAND_IN_METHOD("IMGUI", "GUIUtility", "MarkGUIChanged", MarkGUIChanged, "System.Void", "", kStatic);
VUZ_STAND_IN_METHOD("IMGUI", "GUIUtility", "BeginGUI", BeginGUI, "System.Void", "System.Int32,System.Int32,System.Int32",
                    kStatic);
VUZ_STAND_IN_METHOD("IMGUI", "GUIUtility", "EndGUI", EndGUI, "System.Void", "System.Int32", kStatic);
VUZ_STAND_IN_METHOD("IMGUI", "GUIUtility", "EndGUIFromException", EndGUIFromException, "System.Boolean",
                    "System.Object", kStatic);
VUZ_STAND_IN_METHOD("IMGUI", "GUITargetAttribute", "GetGUITargetAttrValue", GetGUITargetAttrValue, "System.Int32",
                    "System.Object,System.String", kStatic);
VUZ_STAND_IN_METHOD("IMGUI", "GUI", "CallWindowDelegate", CallWindowDelegate, "System.Void",
                    "System.Object,System.Int32,System.Int32,System.Object,System.Int32,System.Single,System.Single,"
                    "System.Object",
                    kStatic);
VUZ_STAND_IN_METHOD("IMGUI", "Event", "Internal_MakeMasterEventCurrent", MakeMasterEventCurrent, "System.Void",
                    "System.Int32", kStatic);
