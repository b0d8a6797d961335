/*
 * Wraps the general pasteboard for the engine and turns a failed read into an empty text.
 */
#include "PlatformDependent/iPhonePlayer/Clipboard.h"
#include "Platform/Device/Pasteboard.h"

core::string GetSystemClipboardText()
{
    core::string text;
    if (!GeneralPasteboardGetString(text))
        text.clear();
    return text;
}

void SetSystemClipboardText(const core::string& text)
{
    GeneralPasteboardSetString(text);
}
