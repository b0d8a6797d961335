#pragma once
#include <cstddef>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Rand4.h"
#include "Runtime/Math/Vector3.h"

class ClampVelocityModule;
class ColorBySpeedModule;
class InheritVelocityModule;
class NoiseModule;
class ColorModule;
class CustomDataModule;
struct ColorRGBA32;
class ForceModule;
class RotationModule;
class RotationBySpeedModule;
class SizeModule;
class SizeBySpeedModule;
class UVModule;
class ParticleStorage;

// The module loops one particle at a time, as the settings read: the four-wide loops must give the
// same bits. steps holds one time per particle from first; carry is the pair of matrices a
// separate-axis limit is carried by (null when the spaces agree).
void ClampVelocityOneByOne(const ClampVelocityModule& module, ParticleStorage& particles, size_t first, size_t end,
                           const float* steps, const Matrix3x3f* carry);
void SizeOneByOne(const SizeModule& module, ParticleStorage& particles, size_t first, size_t end);
void SizeBySpeedOneByOne(const SizeBySpeedModule& module, ParticleStorage& particles, size_t first, size_t end,
                         bool sizeModuleRan);
// m is the force matrix; random is the stream the per-frame draws come from, advanced as the loop does.
void ForceOneByOne(const ForceModule& module, ParticleStorage& particles, size_t first, size_t end, const float* steps,
                   const Matrix3x3f& m, Rand4& random);
void RotationOneByOne(const RotationModule& module, ParticleStorage& particles, float flip, size_t first, size_t end);
void RotationBySpeedOneByOne(const RotationBySpeedModule& module, ParticleStorage& particles, float flip, size_t first,
                             size_t end);
// colors[i] of the particles [first, end) times the module's colour at their ages.
void ColorOneByOne(const ColorModule& module, const ParticleStorage& particles, ColorRGBA32* colors, size_t first,
                   size_t end);
// The custom-data streams of the particles [first, end) from the module's settings.
void CustomDataOneByOne(const CustomDataModule& module, ParticleStorage& particles, size_t first, size_t end);
// sheet[i] of the particles [first, end): the module's sheet position.
void SheetOneByOne(const UVModule& module, const ParticleStorage& particles, float* sheet, size_t first, size_t end);
// The share of current (or of each particle's stored birth velocity) added to the animated velocities.
void InheritVelocityOneByOne(const InheritVelocityModule& module, ParticleStorage& particles, size_t first, size_t end,
                             const Vector3f& current, bool worldSpace);
// colors[i] of the particles [first, end) times the module's colour at their speeds.
void ColorBySpeedOneByOne(const ColorBySpeedModule& module, const ParticleStorage& particles, ColorRGBA32* colors,
                          size_t first, size_t end);
// The noise field's step of the particles [first, end) for the system seed; steps holds one time per
// particle from first.
void NoiseOneByOne(const NoiseModule& module, ParticleStorage& particles, uint32_t systemSeed, size_t first, size_t end,
                   const float* steps);

class VelocityModule;
class Matrix4x4f;
// The velocity step one particle at a time: the modifier, the linear velocity through linear, the
// orbit in the local frame toLocal maps positions into and toSimulation carries changes out of.
// steps holds one time per particle from first.
void VelocityOneByOne(const VelocityModule& module, ParticleStorage& particles, size_t first, size_t end,
                      const float* steps, const Matrix3x3f& linear, const Matrix4x4f& toSimulation,
                      const Matrix4x4f& toLocal);
