#pragma once
#include "Runtime/Utilities/CoreString.h"

// Asks the system to open the URL. A text that does not parse as a URL opens nothing; nothing is
// reported back either way.
void OpenURL(const core::string& url);
