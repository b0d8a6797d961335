/*
 * Keeps a list of plug-in entry points in registration order, without calling them or owning
 * anything behind them.
 */
#include "Modules/Audio/Public/AudioNativePlugins.h"
#include <algorithm>

namespace
{
std::vector<AudioPluginGetEffectDefinitionsFunc>& NativePlugins()
{
    // Built on first use, so registering from another file's static initialiser works too.
    static std::vector<AudioPluginGetEffectDefinitionsFunc> s_Plugins;
    return s_Plugins;
}
} // namespace

void RegisterAudioNativePlugin(AudioPluginGetEffectDefinitionsFunc getDefinitions)
{
    std::vector<AudioPluginGetEffectDefinitionsFunc>& plugins = NativePlugins();
    // Null and repeated functions are ignored, so one unregister call is enough however often a
    // function was registered.
    if (getDefinitions != nullptr && std::find(plugins.begin(), plugins.end(), getDefinitions) == plugins.end())
        plugins.push_back(getDefinitions);
}

void UnregisterAudioNativePlugin(AudioPluginGetEffectDefinitionsFunc getDefinitions)
{
    std::vector<AudioPluginGetEffectDefinitionsFunc>& plugins = NativePlugins();
    plugins.erase(std::remove(plugins.begin(), plugins.end(), getDefinitions), plugins.end());
}

const std::vector<AudioPluginGetEffectDefinitionsFunc>& GetAudioNativePlugins()
{
    return NativePlugins();
}
