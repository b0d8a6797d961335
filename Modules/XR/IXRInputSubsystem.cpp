/*
 * Gives the input subsystem interface its virtual destructor, defined out of line.
 */
#include "Modules/XR/IXRInputSubsystem.h"

IXRInputSubsystem::~IXRInputSubsystem() = default;
