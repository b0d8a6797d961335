#include "Platform/VO2ROD/ScriptingAPI.h"
#include "PlatformDependent/iPhonePlayer/Clipboard.h"
#include "Runtime/Export/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

ScriptingStringPtr InternalCalls::GUIUtility_get_systemCopyBuffer()
{
    return CreateScriptingString(GetSystemClipboardText());
}

void InternalCalls::GUIUtility_set_systemCopyBuffer(ScriptingStringPtr text)
{
    // A null string puts the empty text on the clipboard, as an empty one does.
    ScriptingStringArgument value(text);
    SetSystemClipboardText(value.ToUTF8());
}
