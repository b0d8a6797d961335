#pragma once
#include <SDL.h>
#include <alsa/error.h>

// The SDL functions the player's window and sound device call, looked up in the library the first
// time they are asked for. Linked, SDL's video and audio drivers would map some fifty libraries at
// every start, and the GL driver's own loading would search them all; a run without a window loads
// SDL only on the sound device's start thread, beside the engine's start.
struct SDLLibrary
{
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_CreateThread) CreateThread;
    decltype(&SDL_WaitThread) WaitThread;
    decltype(&SDL_GetHint) GetHint;
    decltype(&SDL_SetHint) SetHint;

    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_GetQueuedAudioSize) GetQueuedAudioSize;
    decltype(&SDL_QueueAudio) QueueAudio;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;

    decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
    decltype(&SDL_CreateWindow) CreateWindow;
    decltype(&SDL_DestroyWindow) DestroyWindow;
    decltype(&SDL_GetWindowSurface) GetWindowSurface;
    decltype(&SDL_UpdateWindowSurface) UpdateWindowSurface;
    decltype(&SDL_GetWindowSize) GetWindowSize;
    decltype(&SDL_GetWindowID) GetWindowID;
    decltype(&SDL_PollEvent) PollEvent;
    decltype(&SDL_CreateRGBSurfaceWithFormatFrom) CreateRGBSurfaceWithFormatFrom;
    decltype(&SDL_FreeSurface) FreeSurface;
    decltype(&SDL_SetSurfaceBlendMode) SetSurfaceBlendMode;
    decltype(&SDL_UpperBlitScaled) BlitScaled;
    decltype(&SDL_LockSurface) LockSurface;
    decltype(&SDL_UnlockSurface) UnlockSurface;
    decltype(&SDL_GetRGBA) GetRGBA;

    // alsa-lib's, which SDL's ALSA driver loads; null when SDL came without it.
    int (*SetAlsaErrorHandler)(snd_lib_error_handler_t handler);
    int (*UpdateAlsaConfiguration)();
};

// Loaded once, from any thread; null when the library or one of the functions is missing, and then
// GetSDLLibraryError says why.
const SDLLibrary* GetSDLLibrary();
const char* GetSDLLibraryError();
