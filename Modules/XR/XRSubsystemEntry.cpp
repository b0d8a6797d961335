/*
 * Anchors the vtable of the provider object base through its out-of-line destructor.
 */
#include "Modules/XR/XRSubsystemEntry.h"

XRSubsystemEntry::~XRSubsystemEntry() = default;
