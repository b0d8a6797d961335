/*
 * Passes the collision module's type name to the shared bindings base.
 */
#include "Runtime/ParticleSystem/Modules/CollisionModulePropertyBindings.h"

CollisionModulePropertyBindings::CollisionModulePropertyBindings() : ParticleModulePropertyBindings("CollisionModule")
{
}
