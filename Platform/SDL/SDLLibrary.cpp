/*
 * Opens the SDL library at run time and fills one static table with its function pointers. Both
 * getters go through the same call_once, so whichever is asked first does the load, and other
 * threads wait until it has finished. The table is handed out only when every required function
 * was found. A failed load is not tried again; its reason stays in s_Error.
 */
#include "Platform/SDL/SDLLibrary.h"
#include <dlfcn.h>
#include <cstdio>
#include <mutex>

namespace
{
SDLLibrary s_Library;
bool s_Loaded = false;
char s_Error[512] = {};
std::once_flag s_LoadOnce;

// Keeps only the first missing name, as later misses find s_Error already filled.
template <typename Function> bool Find(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr && s_Error[0] == '\0')
        std::snprintf(s_Error, sizeof(s_Error), "the SDL library has no %s", name);
    return function != nullptr;
}

void Load()
{
    // Local: what SDL's drivers pull in stays out of the scope later libraries are linked against.
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
    {
        // dlerror's text may be overwritten by later dl calls, so it is copied at once.
        const char* reason = dlerror();
        std::snprintf(s_Error, sizeof(s_Error), "%s", reason != nullptr ? reason : "the SDL library did not load");
        return;
    }
    SDLLibrary& l = s_Library;
    bool found = Find(handle, "SDL_InitSubSystem", l.InitSubSystem);
    // Find stands left of && so that it runs even after an earlier miss; the other way round, the
    // remaining pointers would not be looked up.
    found = Find(handle, "SDL_QuitSubSystem", l.QuitSubSystem) && found;
    found = Find(handle, "SDL_GetError", l.GetError) && found;
    found = Find(handle, "SDL_CreateThread", l.CreateThread) && found;
    found = Find(handle, "SDL_WaitThread", l.WaitThread) && found;
    found = Find(handle, "SDL_GetHint", l.GetHint) && found;
    found = Find(handle, "SDL_SetHint", l.SetHint) && found;
    found = Find(handle, "SDL_OpenAudioDevice", l.OpenAudioDevice) && found;
    found = Find(handle, "SDL_PauseAudioDevice", l.PauseAudioDevice) && found;
    found = Find(handle, "SDL_GetQueuedAudioSize", l.GetQueuedAudioSize) && found;
    found = Find(handle, "SDL_QueueAudio", l.QueueAudio) && found;
    found = Find(handle, "SDL_CloseAudioDevice", l.CloseAudioDevice) && found;
    found = Find(handle, "SDL_GetCurrentVideoDriver", l.GetCurrentVideoDriver) && found;
    found = Find(handle, "SDL_CreateWindow", l.CreateWindow) && found;
    found = Find(handle, "SDL_DestroyWindow", l.DestroyWindow) && found;
    found = Find(handle, "SDL_GetWindowSurface", l.GetWindowSurface) && found;
    found = Find(handle, "SDL_UpdateWindowSurface", l.UpdateWindowSurface) && found;
    found = Find(handle, "SDL_GetWindowSize", l.GetWindowSize) && found;
    found = Find(handle, "SDL_GetWindowID", l.GetWindowID) && found;
    found = Find(handle, "SDL_PollEvent", l.PollEvent) && found;
    found = Find(handle, "SDL_CreateRGBSurfaceWithFormatFrom", l.CreateRGBSurfaceWithFormatFrom) && found;
    found = Find(handle, "SDL_FreeSurface", l.FreeSurface) && found;
    found = Find(handle, "SDL_SetSurfaceBlendMode", l.SetSurfaceBlendMode) && found;
    // SDL_BlitScaled is a macro in SDL 2; the library exports the function under this name.
    found = Find(handle, "SDL_UpperBlitScaled", l.BlitScaled) && found;
    found = Find(handle, "SDL_LockSurface", l.LockSurface) && found;
    found = Find(handle, "SDL_UnlockSurface", l.UnlockSurface) && found;
    found = Find(handle, "SDL_GetRGBA", l.GetRGBA) && found;
    // Found through SDL's own dependencies; optional.
    l.SetAlsaErrorHandler =
        reinterpret_cast<int (*)(snd_lib_error_handler_t)>(dlsym(handle, "snd_lib_error_set_handler"));
    // Neither ALSA pointer counts towards found, so callers must test them for null before use.
    l.UpdateAlsaConfiguration = reinterpret_cast<int (*)()>(dlsym(handle, "snd_config_update"));
    // Never closed: SDL's threads and handlers outlive any one user.
    s_Loaded = found;
}
} // namespace

const SDLLibrary* GetSDLLibrary()
{
    std::call_once(s_LoadOnce, Load);
    return s_Loaded ? &s_Library : nullptr;
}

// Can be called before GetSDLLibrary, as it triggers the load itself. The text is static and stays
// valid; it is empty after a successful load.
const char* GetSDLLibraryError()
{
    std::call_once(s_LoadOnce, Load);
    return s_Error;
}
