#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Cursor: only the lock state is read on this platform.
struct VuruzEngine_Cursor
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Cursor);

int32_t Cursor_get_lockState();
