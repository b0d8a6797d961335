/*
 * Passes the velocity limit's type name to the shared bindings base.
 */
#include "Runtime/ParticleSystem/Modules/ClampVelocityModulePropertyBindings.h"

ClampVelocityModulePropertyBindings::ClampVelocityModulePropertyBindings() : ParticleModulePropertyBindings("ClampVelocityModule")
{
}
