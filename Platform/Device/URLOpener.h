#pragma once
#include "Runtime/Utilities/CoreString.h"

// The stand-in of the application's request to the system to open a URL. A device has a handler
// for every scheme; here the handler is whatever the embedder or a test installs, and without one
// the request is only logged.
typedef void (*URLOpenHandler)(const core::string& url);

// Installs the handler (null: log only) and returns the previous one.
URLOpenHandler SetURLOpenHandler(URLOpenHandler handler);

// Hands a URL that parsed to the handler.
void ApplicationOpenURL(const core::string& url);

// What the platform's URL parser accepts: a non-empty text of URL characters only (letters, digits,
// "-._~", the reserved characters and "%" followed by two hex digits). Spaces, quotes, angle
// brackets, controls and non-ASCII bytes must be percent-encoded to be part of a URL.
bool IsParsableURLText(const char* text);
