#pragma once
#include "Runtime/Utilities/CoreString.h"

// The text of the system clipboard; empty when it holds no text.
core::string GetSystemClipboardText();
// Puts the text on the system clipboard; an empty text is stored as an empty text.
void SetSystemClipboardText(const core::string& text);
