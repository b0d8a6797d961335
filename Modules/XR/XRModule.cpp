/*
 * Refers to one function from each XR unit, so that a static link pulls those units in and their
 * registration objects get to run.
 */
#include "Modules/XR/XRModule.h"
#include "Modules/XR/IVRDeviceShim.h"
#include "Modules/XR/VRInputSubsystem.h"
#include "Modules/XR/XRFrameCallbacks.h"
#include "Modules/XR/XRInputDeviceRegistry.h"
#include "Modules/XR/XRInputManager.h"
#include "Modules/XR/XRInputToISX.h"
#include "Modules/XR/XRInputTracking.h"
#include "Modules/XR/XRSubsystemDescriptors.h"
#include "Modules/XR/XRSubsystemManager.h"

namespace
{
// One function of each unit that carries a registration node.
typedef void (*AnyFunction)();
// The elements are volatile, so the single read in LinkXRModule cannot be optimised away, and that
// read keeps the table with its addresses in the program.
volatile AnyFunction s_Kept[] = {
    reinterpret_cast<AnyFunction>(&GetIVRDeviceShim),
    reinterpret_cast<AnyFunction>(&GetXRFrameCallbacks),
    reinterpret_cast<AnyFunction>(&GetXRInputDeviceRegistry),
    reinterpret_cast<AnyFunction>(&GetVRInputSubsystem),
    reinterpret_cast<AnyFunction>(&GetXRInputManager),
    reinterpret_cast<AnyFunction>(&GetXRInputTracking),
    reinterpret_cast<AnyFunction>(&GetXRInputToISX),
    reinterpret_cast<AnyFunction>(&PublishXRSubsystemDescriptorInterface),
    reinterpret_cast<AnyFunction>(&GetXRSubsystemManager),
};
} // namespace

void LinkXRModule()
{
    (void)s_Kept[0];
}
