/*
 * Passes URLs to one replaceable, process-wide handler, and separately checks whether a text has
 * the form of a URL. Opening does not run that check itself.
 */
#include "Platform/Device/URLOpener.h"
#include <atomic>
#include <cstring>
#include "Runtime/Logging/LogAssert.h"

namespace
{
std::atomic<URLOpenHandler> s_Handler{nullptr};

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsURLCharacter(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also matches the terminating zero, so zero is excluded first.
    return c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr;
}
} // namespace

URLOpenHandler SetURLOpenHandler(URLOpenHandler handler)
{
    return s_Handler.exchange(handler);
}

void ApplicationOpenURL(const core::string& url)
{
    // Loaded once, so the pointer tested is the one called even if another thread swaps it.
    const URLOpenHandler handler = s_Handler.load();
    if (handler != nullptr)
        handler(url);
    else
        LogString(Format("Opening URL %s", url.c_str()).c_str());
}

bool IsParsableURLText(const char* text)
{
    if (text == nullptr || text[0] == 0)
        return false;
    for (const char* c = text; *c != 0; ++c)
    {
        if (*c == '%')
        {
            // A text ending in "%" or "%4" fails at its terminator, before anything past it is
            // read.
            if (!IsHexDigit(c[1]) || !IsHexDigit(c[2]))
                return false;
            c += 2;
        }
        else if (!IsURLCharacter(*c))
            return false;
    }
    return true;
}
