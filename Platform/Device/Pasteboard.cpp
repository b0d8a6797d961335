#include "Platform/Device/Pasteboard.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
Mutex& PasteboardMutex()
{
    static Mutex mutex;
    return mutex;
}

bool s_HasText = false;
core::string& PasteboardText()
{
    static core::string text;
    return text;
}
} // namespace

bool GeneralPasteboardGetString(core::string& text)
{
    Mutex::AutoLock lock(PasteboardMutex());
    if (!s_HasText)
        return false;
    text = PasteboardText();
    return true;
}

void GeneralPasteboardSetString(const core::string& text)
{
    Mutex::AutoLock lock(PasteboardMutex());
    PasteboardText() = text;
    s_HasText = true;
}

void GeneralPasteboardClear()
{
    Mutex::AutoLock lock(PasteboardMutex());
    PasteboardText().clear();
    s_HasText = false;
}
