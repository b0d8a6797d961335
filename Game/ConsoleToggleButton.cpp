/*
 * Opens the log console's main window on a click and tells its listeners. The constructor creates
 * the event, and Awake publishes the button through a static field that get_Instance reads.
 */
#include "Game/ConsoleToggleButton.h"
#include "Game/GameImage.h"
#include "Platform/LogConsole/LogConsole.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

void ConsoleToggleButton_ctor(ConsoleToggleButton* self)
{
    self->onToggled = VuruzEvent_New();
}

void ConsoleToggleButton_Awake(ConsoleToggleButton* self)
{
    // A button that awakes later replaces the earlier one, and nothing here clears the field.
    VO2ROD_STATICS(ConsoleToggleButton)->s_Instance = self;
}

ConsoleToggleButton* ConsoleToggleButton_get_Instance()
{
    // The class is initialised before its statics are read. The result is null until a button has
    // awoken.
    scripting_runtime_class_init(VO2ROD_CLASS(ConsoleToggleButton));
    return VO2ROD_STATICS(ConsoleToggleButton)->s_Instance;
}

void ConsoleToggleButton_Click(ConsoleToggleButton* self)
{
    // The window is requested first, so listeners run after the request.
    LogConsole_OpenMainWindow();
    if (self->onToggled != nullptr)
        VuruzEvent_Invoke(self->onToggled);
}

VO2ROD_CLASS_BEGIN(ConsoleToggleButton, VUZ_GAME_IMAGE, "", "ConsoleToggleButton", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(onToggled, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(ConsoleToggleButton_StaticFields, s_Instance, "ConsoleToggleButton",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_METHOD(".ctor", ConsoleToggleButton_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Awake", ConsoleToggleButton_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Click", ConsoleToggleButton_Click, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
