/*
 * Answers the shell's questions about rotation, accelerometer, background behaviour, home button
 * and system gestures from the player settings, looked up anew on each call. Without settings a
 * query answers false or 0.
 */
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace
{
// The view controllers may ask before the settings are loaded: the reset values answer then.
const PlayerSettings* Settings()
{
    return GetPlayerSettingsPtr();
}

bool DeferBit(int32_t bit)
{
    const PlayerSettings* settings = Settings();
    // One mask holds the four edges: a mode of 5 is 1 + 4, so top and bottom answer true, left (2)
    // and right (8) false.
    return settings != nullptr && (settings->deferSystemGesturesMode & bit) != 0;
}
} // namespace

bool iPhonePlayerUseOSAutorotation()
{
    return Settings() != nullptr && Settings()->useOSAutorotation;
}

int32_t iPhonePlayerAccelerometerFrequency()
{
    return Settings() != nullptr ? Settings()->accelerometerFrequency : 0;
}

int32_t iPhonePlayerBackgroundBehavior()
{
    return Settings() != nullptr ? Settings()->iosAppInBackgroundBehavior : 0;
}

bool iPhonePlayerHideHomeButton()
{
    return Settings() != nullptr && Settings()->hideHomeButton;
}

bool iPhonePlayerDeferSystemGesturesTop()
{
    return DeferBit(1);
}

bool iPhonePlayerDeferSystemGesturesLeft()
{
    return DeferBit(2);
}

bool iPhonePlayerDeferSystemGesturesBottom()
{
    return DeferBit(4);
}

bool iPhonePlayerDeferSystemGesturesRight()
{
    return DeferBit(8);
}
