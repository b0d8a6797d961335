#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Misc/PlayerShellServices.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

ScriptingStringPtr InternalCalls::GUIUtility_get_systemCopyBuffer()
{
    const PlayerShellServices& shell = GetPlayerShellServices();
    return CreateScriptingString(shell.getClipboardText != nullptr ? shell.getClipboardText() : core::string());
}

void InternalCalls::GUIUtility_set_systemCopyBuffer(ScriptingStringPtr text)
{
    // A null string puts the empty text on the clipboard, as an empty one does.
    ScriptingStringArgument value(text);
    const PlayerShellServices& shell = GetPlayerShellServices();
    if (shell.setClipboardText != nullptr)
        shell.setClipboardText(value.ToUTF8());
}
