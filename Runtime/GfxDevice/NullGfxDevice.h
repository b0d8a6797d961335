#pragma once

class GfxDevice;

// The device of a run with no graphics API: every operation keeps the base behaviour (does nothing,
// answers 0, false or null) and the renderer type is kGfxRendererNone. The shell makes it when no API
// could be selected, so the engine still starts and steps frames with nothing to draw on.
// Allocated under "GfxDevice"; DestroyGfxDevice frees it like any other device.
GfxDevice* CreateNullGfxDevice();
