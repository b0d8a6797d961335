/*
 * Builds the stencil state for a mask mode and binds such a state with a fixed reference of 1.
 */
#include "Runtime/Camera/RenderLoops/MaskInteractionStencil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"

namespace
{
const int32_t kMaskStencilRef = 1;
}

const DeviceStencilState* CreateMaskInteractionStencilState(int32_t mode)
{
    if (mode < kMaskInteractionNone || mode > kMaskInteractionVisibleOutside)
        return nullptr;
    GfxStencilState state;
    state.readMask = 255;
    if (mode == kMaskInteractionNone)
    {
        state.enabled = 0;
        state.writeMask = 255;
        state.front.comparison = kFuncAlways;
    }
    else
    {
        // Masked draws only read the stencil buffer.
        state.enabled = 1;
        state.writeMask = 0;
        // The reference is the left operand: against a stored 0, 1 <= 0 fails and 1 > 0 passes;
        // against a stored 1 the two results swap.
        state.front.comparison = mode == kMaskInteractionVisibleInside ? kFuncLEqual : kFuncGreater;
    }
    state.front.passOperation = kStencilOpKeep;
    state.front.failOperation = kStencilOpKeep;
    state.front.depthFailOperation = kStencilOpKeep;
    // Copied last so that both faces carry the finished front settings.
    state.back = state.front;
    return GetGfxDevice().CreateStencilState(state);
}

void SetMaskInteractionStencilState(GfxDevice& device, const DeviceStencilState* state)
{
    device.SetStencilState(state, kMaskStencilRef);
}
