#include <cstring>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/ColorRGBAf.h"

// Gizmos are an editor aid: the player draws none of them, so the calls accept and drop their
// arguments.

void InternalCalls::Gizmos_DrawLine_Injected(void*, void*) {}

void InternalCalls::Gizmos_DrawWireSphere_Injected(void*, float) {}

void InternalCalls::Gizmos_DrawSphere_Injected(void*, float) {}

void InternalCalls::Gizmos_set_color_Injected(void* color)
{
    // Read like every colour argument, and kept nowhere.
    ColorRGBAf value;
    std::memcpy(&value, color, sizeof(value));
    (void)value;
}
