/*
 * Defines the virtual destructor out of line, giving the class's vtable one home unit.
 */
#include "Modules/XR/XRSubsystemDescriptor.h"

XRSubsystemDescriptor::~XRSubsystemDescriptor() = default;
