// Writes the seed corpus of ParticleSystemStreamFuzzer into the folder given: the data-tool system as
// stored bytes for both reads, and the unpatched base for both.
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/ParticleSystemStreamFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"

// Builds the starting corpus of 24 seeds: four from the shared base and two from each of ten
// particle systems set up here. Each system takes the same path: make it, change modules through
// references into it, store it with MakeObjectBody, delete it, then add the stored bytes twice.
// The two additions differ in name and header byte, whose lowest bit the fuzzer tests to pick the
// plain or the converting read. The type system has to be started before the base or any system is
// made, and the systems share no state with one another.
bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    // The fuzzer evaluates data[0] & 1, so header 0 gives the binary read and header 1 the
    // converting read of identical bytes.
    corpus.Add("binary", {0}, ParticleSystemStreamFuzzBase().bytes);
    corpus.Add("converting", {1}, ParticleSystemStreamFuzzBase().bytes);
    // Headers 2 and 3 keep the same meaning in the lowest bit: 2 & 1 is 0 for the binary read, 3 &
    // 1 is 1 for the converting one. The empty list adds nothing after the header, so there are no
    // patches to apply.
    corpus.Add("binary-base", {2}, {});
    corpus.Add("converting-base", {3}, {});
    // A system whose limit, force, size and custom-data records hold curves, gradients and kept bounds.
    ParticleSystem& moving = NewFuzzParticleSystem();
    // A reference into the system, not a copy: the settings below land in the object that is
    // stored, and the reference must not be used once the system is deleted.
    ParticleSystemModules& modules = moving.GetModules();
    modules.clampVelocity.SetEnabled(true);
    modules.clampVelocity.dampen = 0.5f;
    modules.clampVelocity.drag.Reset(kMinMaxCurveTwoScalars, 2.0f);
    // Force, size and size by speed get values without a SetEnabled call here, so their switches
    // are stored as NewFuzzParticleSystem left them.
    modules.force.y.Reset(kMinMaxCurveTwoCurves, -2.0f);
    modules.size.separateAxes = true;
    modules.sizeBySpeed.range = Vector2f(1.0f, 3.0f);
    modules.customData.SetEnabled(true);
    modules.customData.mode[0] = kCustomDataVector;
    modules.customData.mode[1] = kCustomDataColor;
    // Index 1 matches the slot switched to colour above; slot 0 is in vector mode and its gradient
    // is left alone.
    modules.customData.color[1].Reset(kMinMaxGradientTwoGradients);
    // The body has to be taken while the system still exists. After the deletion only this body is
    // used, once for each read.
    const ObjectBody body = MakeObjectBody(moving);
    DeleteObject(&moving);
    corpus.Add("binary-modules", {0}, body.bytes);
    corpus.Add("converting-modules", {1}, body.bytes);
    // A sheet over three sprite slots, by speed in single rows.
    ParticleSystem& sheet = NewFuzzParticleSystem();
    UVModule& uv = sheet.GetModules().uv;
    uv.SetEnabled(true);
    uv.mode = UVAnimationMode::kSprites;
    uv.timeMode = UVTimeMode::kSpeed;
    uv.animationType = UVAnimationType::kSingleRow;
    uv.startFrame.Reset(kMinMaxCurveTwoCurves, 0.5f);
    uv.sprites.resize_initialized(3);
    const ObjectBody sheetBody = MakeObjectBody(sheet);
    DeleteObject(&sheet);
    corpus.Add("binary-sheet", {0}, sheetBody.bytes);
    corpus.Add("converting-sheet", {1}, sheetBody.bytes);
    // Inherited velocity over a curve, colour by speed over two gradients, separate-axis fractal noise.
    ParticleSystem& drifting = NewFuzzParticleSystem();
    ParticleSystemModules& drift = drifting.GetModules();
    drift.inheritVelocity.SetEnabled(true);
    drift.inheritVelocity.m_Mode = kInheritVelocityCurrent;
    drift.inheritVelocity.m_Curve.Reset(kMinMaxCurveTwoCurves, 1.5f);
    drift.colorBySpeed.SetEnabled(true);
    drift.colorBySpeed.gradient.Reset(kMinMaxGradientTwoGradients);
    drift.colorBySpeed.range = Vector2f(0.5f, 4.0f);
    drift.noise.SetEnabled(true);
    // Set along with strengthY below, so the stored noise has separate axes and a Y strength that
    // was changed on its own.
    drift.noise.separateAxes = true;
    drift.noise.octaves = 3;
    drift.noise.remapEnabled = true;
    drift.noise.strengthY.Reset(kMinMaxCurveTwoScalars, 2.0f);
    drift.noise.sizeAmount.Reset(kMinMaxCurveCurve, 0.5f);
    const ObjectBody driftBody = MakeObjectBody(drifting);
    DeleteObject(&drifting);
    corpus.Add("binary-drift", {0}, driftBody.bytes);
    corpus.Add("converting-drift", {1}, driftBody.bytes);
    // Velocity with curves and picks in every triple, a world-space linear triple and a modifier.
    ParticleSystem& orbiting = NewFuzzParticleSystem();
    VelocityModule& velocity = orbiting.GetModules().velocity;
    velocity.SetEnabled(true);
    velocity.inWorldSpace = true;
    velocity.y.Reset(kMinMaxCurveTwoCurves, 2.0f);
    velocity.orbitalZ.Reset(kMinMaxCurveTwoScalars, 1.5f);
    velocity.orbitalOffsetX.Reset(kMinMaxCurveCurve, -1.0f);
    velocity.radial.Reset(kMinMaxCurveTwoCurves, 0.5f);
    velocity.speedModifier.Reset(kMinMaxCurveTwoScalars, 3.0f);
    const ObjectBody velocityBody = MakeObjectBody(orbiting);
    DeleteObject(&orbiting);
    corpus.Add("binary-velocity", {0}, velocityBody.bytes);
    corpus.Add("converting-velocity", {1}, velocityBody.bytes);
    // Trigger callbacks on enter and exit, per-particle trails over curves, lights by ratio.
    ParticleSystem& lit = NewFuzzParticleSystem();
    ParticleSystemModules& litModules = lit.GetModules();
    litModules.trigger.SetEnabled(true);
    // Enter and exit get different actions, callback and kill, so the two fields can be told apart
    // in the stored bytes.
    litModules.trigger.enter = kTriggerCallback;
    litModules.trigger.exit = kTriggerKill;
    litModules.trigger.radiusScale = 2.0f;
    litModules.trail.SetEnabled(true);
    litModules.trail.lifetime.Reset(kMinMaxCurveTwoCurves, 0.5f);
    litModules.trail.widthOverTrail.Reset(kMinMaxCurveCurve, 2.0f);
    litModules.trail.colorOverTrail.Reset(kMinMaxGradientTwoGradients);
    litModules.trail.worldSpace = true;
    litModules.lights.SetEnabled(true);
    litModules.lights.ratio = 0.25f;
    litModules.lights.randomDistribution = false;
    litModules.lights.rangeCurve.Reset(kMinMaxCurveTwoScalars, 2.0f);
    litModules.lights.maxLights = 7;
    const ObjectBody litBody = MakeObjectBody(lit);
    DeleteObject(&lit);
    corpus.Add("binary-lit", {0}, litBody.bytes);
    corpus.Add("converting-lit", {1}, litBody.bytes);
    // Each of those modules alone with its other settings: a trigger over three shapes (one repeated)
    // that kills inside and reports outside, ribbon trails, and lights from a named light.
    ParticleSystem& triggered = NewFuzzParticleSystem();
    TriggerModule& trigger = triggered.GetModules().trigger;
    trigger.SetEnabled(true);
    // Slots 0, 2 and 5 are filled and the ones between are left untouched, so the seed has gaps as
    // well as a repeat: slots 0 and 5 both hold this system's own ID.
    trigger.collisionShapes[0].SetInstanceID(triggered.GetInstanceID());
    trigger.collisionShapes[2].SetInstanceID(-6);
    trigger.collisionShapes[5].SetInstanceID(triggered.GetInstanceID());
    trigger.inside = kTriggerKill;
    trigger.outside = kTriggerCallback;
    trigger.radiusScale = 0.5f;
    const ObjectBody triggerBody = MakeObjectBody(triggered);
    DeleteObject(&triggered);
    corpus.Add("binary-trigger", {0}, triggerBody.bytes);
    corpus.Add("converting-trigger", {1}, triggerBody.bytes);
    ParticleSystem& ribbons = NewFuzzParticleSystem();
    TrailModule& trail = ribbons.GetModules().trail;
    trail.SetEnabled(true);
    trail.mode = kTrailModeRibbon;
    trail.ratio = 0.5f;
    trail.ribbonCount = 3;
    trail.textureMode = 2;
    trail.minVertexDistance = 0.1f;
    trail.shadowBias = 0.25f;
    trail.dieWithParticles = false;
    trail.sizeAffectsLifetime = true;
    trail.splitSubEmitterRibbons = true;
    trail.colorOverLifetime.Reset(kMinMaxGradientTwoGradients);
    trail.widthOverTrail.Reset(kMinMaxCurveTwoCurves, 1.5f);
    const ObjectBody trailBody = MakeObjectBody(ribbons);
    DeleteObject(&ribbons);
    corpus.Add("binary-trail", {0}, trailBody.bytes);
    corpus.Add("converting-trail", {1}, trailBody.bytes);
    ParticleSystem& glowing = NewFuzzParticleSystem();
    LightsModule& lights = glowing.GetModules().lights;
    lights.SetEnabled(true);
    // The reference holds the particle system's own ID, so it names an object that exists while
    // the body is made.
    lights.light.SetInstanceID(glowing.GetInstanceID());
    lights.ratio = 0.8f;
    lights.color = false;
    lights.range = false;
    lights.intensityCurve.Reset(kMinMaxCurveCurve, 3.0f);
    // A count of 1000 (0x3E8) needs two bytes, where the 7 in the earlier lights seed fits in one.
    lights.maxLights = 1000;
    const ObjectBody lightsBody = MakeObjectBody(glowing);
    DeleteObject(&glowing);
    corpus.Add("binary-lights", {0}, lightsBody.bytes);
    corpus.Add("converting-lights", {1}, lightsBody.bytes);
    // External forces by mask and list over three field references, one repeated.
    ParticleSystem& pushed = NewFuzzParticleSystem();
    ExternalForcesModule& forces = pushed.GetModules().externalForces;
    forces.SetEnabled(true);
    forces.multiplier = 2.5f;
    forces.influenceFilter = kFilterByLayerMaskAndList;
    // 0x00F0 sets bits 4 to 7 and no others.
    forces.influenceMask = 0x00F0u;
    // The entries are appended in order without merging, so the list has three elements, 3, -8 and
    // 3, with a negative ID between the equal ones.
    for (int32_t id : {3, -8, 3})
        forces.influenceList.push_back(ForceFieldReference{id});
    const ObjectBody forcesBody = MakeObjectBody(pushed);
    DeleteObject(&pushed);
    corpus.Add("binary-forces", {0}, forcesBody.bytes);
    corpus.Add("converting-forces", {1}, forcesBody.bytes);
    // Sub-emitters of three types (one naming no system) and world collisions with curved responses.
    ParticleSystem& colliding = NewFuzzParticleSystem();
    ParticleSystemModules& hits = colliding.GetModules();
    hits.sub.SetEnabled(true);
    for (int32_t type = 0; type < 3; ++type)
    {
        // A new entry each pass, so nothing carries over from the one before.
        SubEmitterData entry;
        // Passes 0 and 2 name the colliding system itself as the emitter; pass 1 stores 0, the
        // entry without a system.
        entry.emitter = type == 1 ? 0 : colliding.GetInstanceID();
        // Doubling turns passes 0, 1 and 2 into the stored types 0, 2 and 4.
        entry.type = type * 2;
        // 0x1F sets the lowest five bits, 31 in decimal.
        entry.properties = 0x1F;
        entry.emitProbability = 0.5f;
        hits.sub.subEmitters.push_back(entry);
    }
    hits.collision.SetEnabled(true);
    hits.collision.type = 1;
    hits.collision.quality = 2;
    hits.collision.m_Dampen.Reset(kMinMaxCurveTwoScalars, 0.5f);
    hits.collision.m_Bounce.Reset(kMinMaxCurveTwoCurves, 1.5f);
    hits.collision.m_EnergyLossOnCollision.Reset(kMinMaxCurveCurve, 0.25f);
    // Bits 0 to 7 and 16 to 23 are set, which leaves a gap in the middle of the mask.
    hits.collision.collidesWith = 0x00FF00FFu;
    const ObjectBody collisionBody = MakeObjectBody(colliding);
    DeleteObject(&colliding);
    corpus.Add("binary-collision", {0}, collisionBody.bytes);
    corpus.Add("converting-collision", {1}, collisionBody.bytes);
    return true;
}
