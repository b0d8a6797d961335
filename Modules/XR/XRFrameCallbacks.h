#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/CallbackArray.h"

// The places in the frame where XR providers get control. Providers register into the arrays with
// the plain CallbackArray operations; with none registered every hook is one empty walk.
class XRFrameCallbacks
{
public:
    explicit XRFrameCallbacks(MemLabelId label);
    ~XRFrameCallbacks();
    XRFrameCallbacks(const XRFrameCallbacks&) = delete;
    XRFrameCallbacks& operator=(const XRFrameCallbacks&) = delete;

    CallbackArray<> earlyUpdateFirst;   // "Initialization/XREarlyUpdate", first
    CallbackArray<> earlyUpdate;        // "Initialization/XREarlyUpdate", second
    CallbackArray<> update;             // "EarlyUpdate/XRUpdate"
    CallbackArray<> fixedUpdate;        // "FixedUpdate/XRFixedUpdate"
    CallbackArray<> frameStarted;       // frame start, after the synced array
    CallbackArray<> frameComplete;      // frame complete, rendered frames only
    CallbackArray<> framePostPresent;   // after present, rendered frames only
    CallbackArray<bool> pauseChanged;   // deep pause entered (true) or left
    CallbackArray<> frameStartedSynced; // frame start, first, once the device is idle
};

// Created on first use, or by start-up at the latest.
XRFrameCallbacks& GetXRFrameCallbacks();
XRFrameCallbacks* GetXRFrameCallbacksIfCreated();
