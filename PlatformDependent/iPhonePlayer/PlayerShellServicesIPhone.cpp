#include "PlatformDependent/iPhonePlayer/PlayerShellServicesIPhone.h"
#include "PlatformDependent/iPhonePlayer/ApplicationInformation.h"
#include "PlatformDependent/iPhonePlayer/Clipboard.h"
#include "PlatformDependent/iPhonePlayer/InternetReachability.h"
#include "PlatformDependent/iPhonePlayer/OpenURL.h"
#include "PlatformDependent/iPhonePlayer/SystemLanguage.h"
#include "Runtime/Misc/PlayerShellServices.h"

void InstallPlayerShellServices()
{
    PlayerShellServices& services = GetPlayerShellServices();
    services.getSystemLanguage = &GetApplicationSystemLanguage;
    services.getInternetReachability = &GetInternetReachability;
    services.openURL = &OpenURL;
    services.getClipboardText = &GetSystemClipboardText;
    services.setClipboardText = &SetSystemClipboardText;
    services.hasARKitFeature = &HasARKitFeature;
}
