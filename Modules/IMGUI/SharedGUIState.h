#pragma once
#include <cstdint>

// What all displays share: one id counter, so ids never collide across displays, and the one
// control that holds the mouse.
struct SharedGUIState
{
    int32_t m_NextControlID = 1;
    int32_t m_HotControl = 0;
    // Controls may show hover; the window system clears it under a modal window.
    uint8_t m_HoverAllowed = 1;
    // Set while the managed domain reloads: no OnGUI code may run then.
    uint8_t m_ReloadInProgress = 0;
};

// Made on first need, freed at module clean-up.
SharedGUIState& GetSharedGUIState();
void FreeSharedGUIState();
