#pragma once
#include <cstddef>
#include <cstdint>

class Matrix4x4f;
class ParticleSystemModules;
struct ShapeEmissionFrame;
class ParticleStorage;
struct ColorRGBA32;
struct ParticleSystemUpdateData;

// The module stages of one step over the particles [first, end). Stage 1 moves: steps holds the
// four times of a group; with perParticleSteps one time per particle from first, rounded up to whole
// groups (new particles are advanced by their own age). withShape lets the shape module advance its
// phases first.
void UpdateModulesStage1(ParticleSystemUpdateData& data, size_t first, size_t end, const float* steps, bool withShape,
                         bool perParticleSteps = false);
// Stage 2 reacts to where the particles got to: collisions, triggers, lights, trails, sizes, and
// the sub-emitters.
void UpdateModulesStage2(ParticleSystemUpdateData& data, size_t first, size_t end, float step);

// The shape placement's frame of an emitter matrix: its three axes and its origin.
ShapeEmissionFrame MakeShapeEmissionFrame(const Matrix4x4f& emitter);

// Takes a step out of a start delay: what is left of the step once the delay has absorbed its share.
float ConsumeStartDelay(float& delay, float step);

// The time-step loop of one update: cuts the owed time into sub-steps, emits over time and stops
// emission at the end of a non-looping duration.
void RunTimeSteps(ParticleSystemUpdateData& data, uint32_t flags, float step);
// Records a sub-step's emission while a procedural system is fast-forwarded.
void QueueEmission(ParticleSystemUpdateData& data, uint64_t rateCount, uint64_t count, float time, float duration);
// Creates the particles of every queued record at once, moved analytically to where they would be.
void EmitQueued(ParticleSystemUpdateData& data);

// The colours the particles are drawn with, one per particle in groups of four; linear turns the
// sRGB channels into linear ones (alpha stays). frames, when given, takes the texture-sheet frames.
void ComputeRenderColors(const ParticleSystemModules& modules, const ParticleStorage& particles, ColorRGBA32* output,
                         float* frames, bool linear);

// Fires sub-emitter index of a kind for one parent particle. emission is the state the batch is spaced
// with; the window and the two age arguments say when in the parent's life it fires.
struct ParticleSystemEmissionState;
void TriggerSubEmitter(ParticleSystemEmissionState& emission, ParticleSystemUpdateData& data,
                       ParticleStorage& particles, int32_t type, size_t subEmitterIndex, size_t particleIndex,
                       float windowStart, float windowEnd, float firstAge, float secondAge, float windowOffset);
// The emission state of one trigger, from the parent's generator and the particle's seed.
void MakeTriggerEmissionState(const ParticleSystemUpdateData& data, uint32_t particleSeed,
                              ParticleSystemEmissionState& emission);
// The store's death hook: fires every death sub-emitter of the dying particle. context is the
// parent's update data.
void TriggerDeathSubEmitters(void* context, ParticleStorage& particles, size_t index);
