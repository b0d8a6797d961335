/*
 * Passes 22 particle modules, one by one, to a transfer object under fixed names. The routine is a
 * template, so whatever TransferFunction it is instantiated with makes the same calls in the same
 * order, and the names and their order form one shared layout. Because its body stands in a
 * header, code that instantiates it also gets the transfer headers of the single modules from
 * here.
 */
#pragma once
#include "Runtime/ParticleSystem/Modules/ClampVelocityModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/ColorModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/CustomDataModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/EmissionModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/ForceModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/InitialModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/RotationModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/ShapeModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/SizeModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/UVModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/VelocityModuleTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/NoiseModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/TriggerModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/LightsModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/TrailModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/SubModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/CollisionModuleTransfer.h"

// Each record's field and type name is its class name. The file keeps the trail after the lights,
// while in memory the trail precedes the trigger.
template <class TransferFunction> void ParticleSystemModules::Transfer(TransferFunction& transfer)
{
    // The strings belong to the layout, not to the C++ names: renaming a member changes nothing in
    // it, while changing a string or moving a line does.
    transfer.Transfer(initial, "InitialModule");
    transfer.Transfer(shape, "ShapeModule");
    transfer.Transfer(emission, "EmissionModule");
    transfer.Transfer(size, "SizeModule");
    transfer.Transfer(rotation, "RotationModule");
    transfer.Transfer(color, "ColorModule");
    transfer.Transfer(uv, "UVModule");
    transfer.Transfer(velocity, "VelocityModule");
    transfer.Transfer(inheritVelocity, "InheritVelocityModule");
    transfer.Transfer(force, "ForceModule");
    transfer.Transfer(externalForces, "ExternalForcesModule");
    transfer.Transfer(clampVelocity, "ClampVelocityModule");
    transfer.Transfer(noise, "NoiseModule");
    // The by-speed modules are records of their own beside size, rotation and color above, so
    // their names have to stay distinct from those.
    transfer.Transfer(sizeBySpeed, "SizeBySpeedModule");
    transfer.Transfer(rotationBySpeed, "RotationBySpeedModule");
    transfer.Transfer(colorBySpeed, "ColorBySpeedModule");
    transfer.Transfer(collision, "CollisionModule");
    transfer.Transfer(trigger, "TriggerModule");
    transfer.Transfer(sub, "SubModule");
    transfer.Transfer(lights, "LightsModule");
    transfer.Transfer(trail, "TrailModule");
    // A new module needs its own call here; a member without one is passed over and keeps the
    // value it had.
    transfer.Transfer(customData, "CustomDataModule");
}
