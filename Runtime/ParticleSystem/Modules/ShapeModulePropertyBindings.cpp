/*
 * Passes the module's name to the base class and adds nothing.
 */
#include "Runtime/ParticleSystem/Modules/ShapeModulePropertyBindings.h"

ShapeModulePropertyBindings::ShapeModulePropertyBindings() : ParticleModulePropertyBindings("ShapeModule")
{
}
