#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/EventCallback.h"

// One order value and the callbacks registered with it.
struct VuruzEngine_BeforeRenderCallbacks_OrderBlock
{
    int32_t order;
    VuruzEngine_Events_EventCallback* callback;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_BeforeRenderCallbacks_OrderBlock);
VO2ROD_MANAGED_TYPE(VuruzEngine_BeforeRenderCallbacks_OrderBlock, "VuruzEngine.BeforeRenderCallbacks/OrderBlock",
                    VuruzEngine_BeforeRenderCallbacks_OrderBlock);
typedef VuruzEngine_BeforeRenderCallbacks_OrderBlock BeforeRenderOrderBlock;

// VuruzEngine.BeforeRenderCallbacks: what runs just before the engine renders a frame, walked in the
// order of the blocks in the list (ascending order values). The list object's monitor guards it.
struct VuruzEngine_BeforeRenderCallbacks
{
    ScriptingObject header;
};
struct VuruzEngine_BeforeRenderCallbacks_StaticFields
{
    ManagedList<BeforeRenderOrderBlock>* orderedCallbacks; // made empty by the class constructor
};
VO2ROD_DECLARE_CLASS(VuruzEngine_BeforeRenderCallbacks);

// Adds the callback to the block of its order value, or inserts a new block after every block of a
// smaller value. A null callback is ignored.
void BeforeRenderCallbacks_RegisterCallback(VuruzEngine_Events_EventCallback* callback, int32_t order);

// Walks the list under its monitor, reading the count again at every step: a callback may register
// more (the monitor is recursive, so that does not block), and a block added behind the current one
// runs in the same walk; one inserted in front of it shifts the current block up by one, so that
// block runs a second time. Other threads that register wait until the walk is over. A callback's
// exception releases the monitor and continues to the caller.
void BeforeRenderCallbacks_Invoke();
