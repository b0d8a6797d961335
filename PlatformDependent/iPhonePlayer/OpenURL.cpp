/*
 * Puts a parse check in front of the application's URL opener.
 */
#include "PlatformDependent/iPhonePlayer/OpenURL.h"
#include "Platform/Device/URLOpener.h"

void OpenURL(const core::string& url)
{
    if (IsParsableURLText(url.c_str()))
        ApplicationOpenURL(url);
}
