#pragma once
#include "Runtime/Utilities/CoreString.h"

// The stand-in of the device's general pasteboard, holding at most one text. Thread-safe.
// False when the pasteboard holds no text.
bool GeneralPasteboardGetString(core::string& text);
// Stores the text; an empty text is still a text.
void GeneralPasteboardSetString(const core::string& text);
// Empties the pasteboard, as a device that has not copied anything yet.
void GeneralPasteboardClear();
