#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Utilities/DynamicArray.h"

class ParticleStorage;
struct SheetLoopSettings;

namespace UVAnimationMode
{
enum Value
{
    kGrid = 0,
    kSprites = 1,
};
} // namespace UVAnimationMode

namespace UVTimeMode
{
enum Value
{
    kLifetime = 0,
    kSpeed = 1,
    kFPS = 2,
};
} // namespace UVTimeMode

namespace UVAnimationType
{
enum Value
{
    kWholeSheet = 0,
    kSingleRow = 1,
};
} // namespace UVAnimationType

// One sprite frame's place in its texture, for the renderer.
struct SpriteUVTable
{
    float uMin, vMin, uMax, vMax;
    // 0.5 minus the sprite's normalized pivot.
    float pivotOffsetX, pivotOffsetY;
    // Width and height over the first usable sprite's width.
    float sizeScaleX, sizeScaleY;
};

// Texture-sheet animation: each particle's place in its frame animation, a sheet position in [0, 1)
// that the renderer turns into a grid cell or a sprite of the list.
class UVModule : public ParticleSystemModule
{
public:
    // One entry of the sprites list, a reference held as its instance ID.
    struct SpriteData
    {
        PPtr<Object> sprite;
        static const char* GetTypeString() { return "SpriteData"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(sprite, "sprite");
        }
    };

    explicit UVModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "UVModule"; }

    // Keeps rowIndex within the grid's rows.
    void CheckConsistency();

    // sheet[i] = the sheet position of the particles [first, end), four at a time from first: sheet
    // needs room for three past end. One loop per time mode, arrangement and curve forms.
    void Update(const ParticleStorage& particles, float* sheet, size_t first, size_t end) const;
    // The frame follows frameOverTime over the normalized age.
    void UpdateLifetimeMode(const ParticleStorage& particles, float* sheet, size_t first, size_t end) const;
    // cycles x 0.999999 times the speed mapped through speedRange.
    void UpdateSpeedMode(const ParticleStorage& particles, float* sheet, size_t first, size_t end) const;
    // fps over the tile count times the age in seconds.
    void UpdateFPSMode(const ParticleStorage& particles, float* sheet, size_t first, size_t end) const;

    // Rebuilds the sprite UV table from the sprites list while the module animates sprites; returns
    // the texture ID the renderer draws them with (0 for none).
    uint32_t BuildSpriteUVTable();
    const dynamic_array<SpriteUVTable>& GetSpriteUVTable() const { return m_SpriteUVTable; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    template <class TransferFunction> void TransferSprites(TransferFunction& transfer);

    int32_t mode;
    int32_t timeMode;
    float fps;
    MinMaxCurve frameOverTime;
    MinMaxCurve startFrame;
    // Lowest and highest speed of the speed mode.
    Vector2f speedRange;
    int32_t tilesX;
    int32_t tilesY;
    int32_t animationType;
    int32_t rowIndex;
    float cycles;
    int32_t uvChannelMask;
    bool randomRow;
    // Carried over to the renderer at its first preparation.
    float flipU;
    float flipV;
    dynamic_array<SpriteData> sprites;

private:
    // The loops' settings of the layout and tiles; the multiplier is cycles, for the lifetime mode.
    SheetLoopSettings MakeSheetLoopSettings() const;
    dynamic_array<SpriteUVTable> m_SpriteUVTable;
};

// A file id and a path id each.
template <> struct MinimumStreamSize<UVModule::SpriteData>
{
    static constexpr uint64_t value = 12;
};
