/*
 * Builds the full set of particle modules under one memory label and gives access to them by
 * index, which the reset uses to visit each in turn.
 */
#include "Runtime/ParticleSystem/ParticleSystemModules.h"

ParticleSystemModules::ParticleSystemModules(MemLabelId label)
    : initial(label), shape(label), emission(label), size(label), rotation(label), color(label), uv(label),
      velocity(label), inheritVelocity(label), force(label), externalForces(label), clampVelocity(label), noise(label),
      sizeBySpeed(label), rotationBySpeed(label), colorBySpeed(label), collision(label), trail(label), trigger(label),
      sub(label), lights(label), customData(label)
{
}

ParticleSystemModule* ParticleSystemModules::GetModule(int index)
{
    // Must list the modules in the order the class declares them, and grow together with
    // kModuleCount. An index outside 0 to 21 gives null.
    ParticleSystemModule* const modules[kModuleCount] = {
        &initial, &shape,       &emission,        &size,         &rotation,       &color,
        &uv,      &velocity,    &inheritVelocity, &force,        &externalForces, &clampVelocity,
        &noise,   &sizeBySpeed, &rotationBySpeed, &colorBySpeed, &collision,      &trail,
        &trigger, &sub,         &lights,          &customData};
    return index >= 0 && index < kModuleCount ? modules[index] : nullptr;
}

void ParticleSystemModules::ResetToDefaults()
{
    for (int i = 0; i < kModuleCount; ++i)
        GetModule(i)->ResetToDefaults();
}
