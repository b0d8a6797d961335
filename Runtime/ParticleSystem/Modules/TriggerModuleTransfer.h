/*
 * Moves the trigger's settings through whichever transfer object the template is built for, after
 * the base class's own fields. The four actions and the radius scale are bounded right after they
 * are transferred, so the rest of the module can index and scale by them.
 */
#pragma once
#include <utility>
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"

template <class TransferFunction> void TriggerModule::Transfer(TransferFunction& transfer)
{
    using namespace particle_module_transfer;
    ParticleSystemModule::Transfer(transfer);
    static const char* const kShapeNames[kCollisionShapeCount] = {"collisionShape0", "collisionShape1",
                                                                  "collisionShape2", "collisionShape3",
                                                                  "collisionShape4", "collisionShape5"};
    for (int i = 0; i < kCollisionShapeCount; ++i)
        transfer.Transfer(collisionShapes[i], kShapeNames[i]);
    /* The pairs hold pointers, so both the transfer and the bounding work on the members
       themselves, not on copies. */
    for (auto field : {std::make_pair(&inside, "inside"), std::make_pair(&outside, "outside"),
                       std::make_pair(&enter, "enter"), std::make_pair(&exit, "exit")})
    {
        transfer.Transfer(*field.first, field.second);
        Keep(*field.first, int32_t(kTriggerIgnore), int32_t(kTriggerCallback));
    }
    transfer.Transfer(radiusScale, "radiusScale");
    /* Written as a negated comparison so that NaN, for which >= is false, also becomes 0.0001, as
       0 and negative values do. */
    if (!(radiusScale >= 0.0001f))
        radiusScale = 0.0001f;
}
