#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
GraphicsCaps s_GraphicsCaps;
}

void GraphicsCaps::SharedCapsPostInitialize()
{
    // The subsystems that own derived flags compute them here, before anyone reads the record.
    isFinal = true;
    GetGlobalCallbacks().afterGraphicsCapsInitialized.Invoke();
}

const GraphicsCaps& GetGraphicsCaps()
{
    return s_GraphicsCaps;
}

GraphicsCaps& GetGraphicsCapsForUpdate()
{
    return s_GraphicsCaps;
}

void ResetGraphicsCaps()
{
    s_GraphicsCaps = GraphicsCaps();
}
