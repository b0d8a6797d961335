#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"

// "globalgamemanagers" always holds the graphics and quality settings; their classes are installed
// here, so the player reads them with their fields.
void InstallPlaceholderManagers()
{
    RegisterGraphicsSettingsClass();
    RegisterQualitySettingsClass();
}
