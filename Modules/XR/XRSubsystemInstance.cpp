/*
 * Holds the out-of-line destructor of the abstract instance class, and with it the vtable.
 */
#include "Modules/XR/XRSubsystemInstance.h"

XRSubsystemInstance::~XRSubsystemInstance() = default;
