/*
 * Moves the trail settings through any transfer function, in a fixed order of named fields, and
 * brings each limited value into range right after its own call. A write thus emits the value as
 * held, while memory keeps the limited one. At the end it compares mode and space with their
 * earlier values to decide whether TrailModule::Update must discard the stored points.
 */
#pragma once
#include "Runtime/ParticleSystem/MinMaxGradientTransfer.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/TrailModule.h"

// A mode or space that differs after the transfer (read, or kept into range) leaves the stored points
// meaningless, so the next step empties them.
template <class TransferFunction> void TrailModule::Transfer(TransferFunction& transfer)
{
    using namespace particle_module_transfer;
    ParticleSystemModule::Transfer(transfer);
    // Taken before the first field is transferred, since the calls below overwrite both in place.
    const int32_t modeBefore = mode;
    const bool worldSpaceBefore = worldSpace;
    transfer.Transfer(mode, "mode");
    Keep(mode, int32_t(kTrailModePerParticle), int32_t(kTrailModeRibbon));
    transfer.Transfer(ratio, "ratio");
    Keep(ratio, 0.0f, 1.0f);
    MinMaxCurve::TransferField(lifetime, transfer, "lifetime");
    KeepScalars(lifetime, 0.0f, 1.0f);
    transfer.Transfer(minVertexDistance, "minVertexDistance");
    // Written as a negated comparison so that NaN becomes 0 as well as negative values.
    if (!(minVertexDistance > 0.0f))
        minVertexDistance = 0.0f;
    transfer.Transfer(textureMode, "textureMode");
    Keep(textureMode, 0, 3);
    transfer.Transfer(ribbonCount, "ribbonCount");
    if (ribbonCount <= 0)
        ribbonCount = 1;
    transfer.Transfer(shadowBias, "shadowBias");
    if (!(shadowBias > 0.0f))
        shadowBias = 0.0f;
    transfer.Transfer(worldSpace, "worldSpace");
    transfer.Transfer(dieWithParticles, "dieWithParticles");
    transfer.Transfer(sizeAffectsWidth, "sizeAffectsWidth");
    transfer.Transfer(sizeAffectsLifetime, "sizeAffectsLifetime");
    transfer.Transfer(inheritParticleColor, "inheritParticleColor");
    transfer.Transfer(generateLightingData, "generateLightingData");
    transfer.Transfer(splitSubEmitterRibbons, "splitSubEmitterRibbons");
    transfer.Transfer(attachRibbonsToTransform, "attachRibbonsToTransform");
    // Eight bools were moved since the last wider field; the padding follows the whole run, not
    // each one.
    transfer.Align();
    transfer.Transfer(colorOverLifetime, "colorOverLifetime");
    TransferNonNegativeCurve(widthOverTrail, transfer, "widthOverTrail");
    transfer.Transfer(colorOverTrail, "colorOverTrail");
    if (mode != modeBefore || worldSpace != worldSpaceBefore)
        m_TrailsInvalid = true;
}
