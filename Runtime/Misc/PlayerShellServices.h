#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// What the bindings ask of the device shell, which sits above them: the shell fills these at launch.
// An entry left null means the program has no shell: no language is known, the network is not
// reachable, URLs open nothing, the clipboard holds no text, display sizes are not known and the device has
// no gyroscope and no ARKit. Main thread.
struct PlayerShellServices
{
    // The scripting API's SystemLanguage number of the user's language.
    int32_t (*getSystemLanguage)();
    // The scripting API's NetworkReachability value, asked afresh on every call.
    int32_t (*getInternetReachability)();
    // A text that does not parse as a URL opens nothing; nothing is reported back either way.
    void (*openURL)(const core::string& url);
    // Empty when the clipboard holds no text.
    core::string (*getClipboardText)();
    void (*setClipboardText)(const core::string& text);
    // A display's system (native) size and its rendering size, by the native handle of the display
    // list published to scripts; nothing is written for a null handle.
    void (*getDisplaySystemSize)(intptr_t display, int32_t* width, int32_t* height);
    void (*getDisplayRenderingSize)(intptr_t display, int32_t* width, int32_t* height);
    // Device facts for analytics and crash reports: a gyroscope, and "ARKit" among the capabilities.
    bool (*isGyroscopeAvailable)();
    bool (*hasARKitFeature)();
};

PlayerShellServices& GetPlayerShellServices();
