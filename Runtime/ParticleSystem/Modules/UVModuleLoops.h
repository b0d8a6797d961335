#pragma once
#include <cstddef>
#include <cstdint>

class MinMaxCurve;
class ParticleStorage;

// How the sheet positions of one update are laid into the grid: the whole sheet (and sprites, which
// the renderer reads from the same value), one fixed row, or a row drawn per particle.
enum SheetRowLayout
{
    kSheetRowNone,
    kSheetRowFixed,
    kSheetRowRandom,
};

// What the sheet loops read besides the particles, worked out once per update.
struct SheetLoopSettings
{
    // 0 lifetime, 1 speed, 2 FPS, as the module's timeMode.
    int32_t timeMode;
    SheetRowLayout rows;
    // cycles, cycles x 0.999999 by speed, fps over the tile count by age.
    float multiplier;
    // Speeds map to [0, 1] by speed * speedScale + speedOffset.
    float speedScale;
    float speedOffset;
    int32_t tilesX;
    int32_t tilesY;
    int32_t rowIndex;
};

// sheet[i] = frac(start frame + multiplier x the time factor) of the particles [first, end), mapped
// into a row when the layout asks for one; four at a time from first, sheet with room for three past
// end. The loop is picked once by the time mode, the layout and the two curves' forms.
void UpdateSheetPositions(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                          const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                          size_t first, size_t end);

// The speed and FPS entries, one per layout: the start frame plus the multiplier times the speed
// mapped into [0, 1], or times the age in seconds. Sprites and the whole sheet write the same
// positions (the renderer reads them differently); the single row takes the settings' fixed or
// random row. The time mode of the settings is not read.
void UpdateSpritesBySpeed(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                          const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                          size_t first, size_t end);
void UpdateWholeSheetBySpeed(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                             const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                             size_t first, size_t end);
void UpdateSingleRowBySpeed(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                            const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                            size_t first, size_t end);
void UpdateSpritesByFPS(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                        const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet, size_t first,
                        size_t end);
void UpdateWholeSheetByFPS(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                           const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                           size_t first, size_t end);
void UpdateSingleRowByFPS(const MinMaxCurve& frameOverTime, const MinMaxCurve& startFrame,
                          const SheetLoopSettings& settings, const ParticleStorage& particles, float* sheet,
                          size_t first, size_t end);
