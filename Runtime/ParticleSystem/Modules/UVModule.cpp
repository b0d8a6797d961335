/*
 * Works out which part of a texture sheet or sprite list each particle shows. Update picks a time
 * mode, whose method packs the module's fields into a SheetLoopSettings and hands the particle
 * range to the loops of UVModuleLoops, which write the sheet positions. These methods are const
 * and change only the caller's sheet array. Separately, BuildSpriteUVTable resolves the sprite
 * references into the table that GetSpriteUVTable exposes, so it has to run again after the list
 * changes.
 */
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/ParticleSystem/Modules/UVModuleLoops.h"
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"

namespace
{
// 0.999999: the last frame stays reachable at full speed instead of wrapping to the first.
float AlmostOne()
{
    // The pattern lies 17 steps of 2^-24 below 1.0, about 0.99999899. memcpy moves the bits into
    // the float without breaking the aliasing rules.
    const uint32_t bits = 0x3F7FFFEFu;
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
} // namespace

UVModule::UVModule(MemLabelId label)
    : frameOverTime(label), startFrame(label), sprites(label), m_SpriteUVTable(label)
{
    ResetToDefaults();
}

void UVModule::ResetToDefaults()
{
    enabled = false;
    mode = UVAnimationMode::kGrid;
    timeMode = UVTimeMode::kLifetime;
    fps = 30.0f;
    // Once through the sheet over a life, stopping just short of wrapping back to the first frame.
    frameOverTime.Reset(kMinMaxCurveCurve, 0.9999f);
    // The curve has just been replaced, so its evaluation data is rebuilt here and the result of
    // the build is recorded with it.
    frameOverTime.SetPolynomialValid(frameOverTime.BuildCurves());
    startFrame.Reset(kMinMaxCurveScalar, 0.0f);
    speedRange = Vector2f(0.0f, 1.0f);
    tilesX = 1;
    tilesY = 1;
    animationType = UVAnimationType::kWholeSheet;
    rowIndex = 0;
    cycles = 1.0f;
    // -1 has every bit set, so no channel is masked out.
    uvChannelMask = -1;
    randomRow = true;
    flipU = 0.0f;
    flipV = 0.0f;
    sprites.clear();
    // The list restarts with one default entry, not empty.
    sprites.push_back(SpriteData());
}

void UVModule::CheckConsistency()
{
    // With at least one row the result lies in 0 to tilesY - 1: for four rows, 7 becomes 3 and -2
    // becomes 0.
    rowIndex = rowIndex < 0 ? 0 : std::min(rowIndex, tilesY - 1);
}

SheetLoopSettings UVModule::MakeSheetLoopSettings() const
{
    SheetLoopSettings settings;
    settings.timeMode = timeMode;
    settings.rows = kSheetRowNone;
    // Rows matter for grids alone: in sprites mode a leftover kSingleRow is ignored here, and the
    // layout stays kSheetRowNone.
    if (mode != UVAnimationMode::kSprites && animationType == UVAnimationType::kSingleRow)
        settings.rows = randomRow ? kSheetRowRandom : kSheetRowFixed;
    settings.multiplier = cycles;
    // Only the speed mode maps speeds, and it overwrites both of these zeros.
    settings.speedScale = 0.0f;
    settings.speedOffset = 0.0f;
    settings.tilesX = tilesX;
    settings.tilesY = tilesY;
    settings.rowIndex = rowIndex;
    return settings;
}

// Any timeMode other than lifetime and speed runs as FPS, the same fallback as in the loop
// selection.
void UVModule::Update(const ParticleStorage& particles, float* sheet, size_t first, size_t end) const
{
    if (timeMode == UVTimeMode::kLifetime)
        UpdateLifetimeMode(particles, sheet, first, end);
    else if (timeMode == UVTimeMode::kSpeed)
        UpdateSpeedMode(particles, sheet, first, end);
    else
        UpdateFPSMode(particles, sheet, first, end);
}

void UVModule::UpdateLifetimeMode(const ParticleStorage& particles, float* sheet, size_t first, size_t end) const
{
    const SheetLoopSettings settings = MakeSheetLoopSettings();
    // This entry picks its loop from settings.timeMode, a copy of the member, so the method
    // follows the lifetime only while timeMode is kLifetime, as it is when Update calls it.
    UpdateSheetPositions(frameOverTime, startFrame, settings, particles, sheet, first, end);
}

void UVModule::UpdateSpeedMode(const ParticleStorage& particles, float* sheet, size_t first, size_t end) const
{
    SheetLoopSettings settings = MakeSheetLoopSettings();
    // At top speed the factor is clamped to exactly 1. One full cycle would then have the fraction
    // 0 and show the first frame; scaled down it gives 0.999999, which on a 4 x 4 sheet is still
    // cell 15.
    settings.multiplier = cycles * AlmostOne();
    const InverseLerpParams mapping = RangeToInverseLerpParams(speedRange.x, speedRange.y);
    settings.speedScale = mapping.scale;
    settings.speedOffset = mapping.offset;
    if (mode == UVAnimationMode::kSprites)
        UpdateSpritesBySpeed(frameOverTime, startFrame, settings, particles, sheet, first, end);
    else if (animationType == UVAnimationType::kSingleRow)
        UpdateSingleRowBySpeed(frameOverTime, startFrame, settings, particles, sheet, first, end);
    else
        UpdateWholeSheetBySpeed(frameOverTime, startFrame, settings, particles, sheet, first, end);
}

void UVModule::UpdateFPSMode(const ParticleStorage& particles, float* sheet, size_t first, size_t end) const
{
    SheetLoopSettings settings = MakeSheetLoopSettings();
    // The tile count also divides in sprites mode. Taken with wrap-around, as 32-bit ints.
    const int32_t tiles = static_cast<int32_t>(static_cast<uint32_t>(tilesX) * static_cast<uint32_t>(tilesY));
    // Replaces cycles, which has no effect in this mode. At 30 fps a 4 x 4 sheet advances 30 / 16
    // = 1.875 sheets a second, so at an age of 0.1 s the position is 0.1875, cell 3.
    settings.multiplier = fps / static_cast<float>(tiles);
    if (mode == UVAnimationMode::kSprites)
        UpdateSpritesByFPS(frameOverTime, startFrame, settings, particles, sheet, first, end);
    else if (animationType == UVAnimationType::kSingleRow)
        UpdateSingleRowByFPS(frameOverTime, startFrame, settings, particles, sheet, first, end);
    else
        UpdateWholeSheetByFPS(frameOverTime, startFrame, settings, particles, sheet, first, end);
}

// Walks the list once, appending an entry for each sprite that resolves and has a texture. Skipped
// sprites leave no gap, so a table index can be lower than the index in sprites. When the module
// is off or animates a grid, it returns 0 and leaves the previous table untouched.
uint32_t UVModule::BuildSpriteUVTable()
{
    if (!enabled || mode != UVAnimationMode::kSprites)
        return 0;
    // Sized for the case that every sprite is usable; the unwritten tail is cut off after the
    // loop.
    m_SpriteUVTable.resize_uninitialized(sprites.size());
    size_t count = 0;
    bool sameTexture = true;
    float firstWidth = 0.0f;
    const Texture2D* firstTexture = nullptr;
    const SpriteRenderData* firstRenderData = nullptr;
    for (const SpriteData& entry : sprites)
    {
        const Sprite* sprite = PPtrResolveTyped<Sprite>(entry.sprite.GetInstanceID(), false);
        if (sprite == nullptr)
            continue;
        const SpriteRenderData& data = sprite->GetRenderData();
        if (firstRenderData == nullptr)
            firstRenderData = &data;
        // The rectangle is scaled before it is divided by the texture's data size. With x 64,
        // width 32, scale 0.5 and a data width of 128, u runs from 32 / 128 = 0.25 to 48 / 128 =
        // 0.375.
        const float scale = data.downscaleMultiplier;
        const float x = data.textureRect.x * scale, y = data.textureRect.y * scale;
        const float width = data.textureRect.width * scale, height = data.textureRect.height * scale;
        const Texture2D* texture = data.texture.Dereference();
        if (texture == nullptr)
        {
            // A sprite without a texture counts as a mismatch too, so the whole table then shows
            // its first entry.
            sameTexture = false;
            continue;
        }
        if (firstTexture == nullptr)
        {
            // Set before the first entry is written, so that entry's sizeScaleX is 1. After a 64
            // wide first sprite, one of 32 x 64 gets the scales 0.5 and 1.
            firstWidth = width;
            firstTexture = texture;
        }
        else if (texture != firstTexture)
            sameTexture = false;
        const float w = static_cast<float>(texture->GetDataWidth());
        const float h = static_cast<float>(texture->GetDataHeight());
        const Vector2f& pivot = sprite->GetPivot();
        // Both scales are over the first width: sprites keep their aspect against the first.
        m_SpriteUVTable[count++] = SpriteUVTable{x / w,           y / h,           (x + width) / w,     (y + height) / h,
                                                 0.5f - pivot.x,  0.5f - pivot.y,  width / firstWidth,  height / firstWidth};
    }
    if (count == 0)
    {
        // With no usable sprite the table still holds one entry, with an empty UV rectangle and
        // unit scale, so it is never empty after a rebuild.
        m_SpriteUVTable.resize_uninitialized(1);
        m_SpriteUVTable[0] = SpriteUVTable{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    }
    else
    {
        m_SpriteUVTable.resize_uninitialized(count);
        // Frames from several textures cannot be drawn in one batch: all show the first.
        if (!sameTexture)
            for (size_t i = 1; i < count; ++i)
                m_SpriteUVTable[i] = m_SpriteUVTable[0];
    }
    // Null here means that no reference in the list resolved to a sprite.
    if (firstRenderData == nullptr)
        return 0;
    const Texture2D* texture = firstRenderData->texture.Dereference();
    return texture != nullptr ? texture->GetTextureID() : 0;
}
