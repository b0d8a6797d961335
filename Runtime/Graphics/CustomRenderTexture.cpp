/*
 * Holds the state of a texture that a material draws and prepares what the manager needs for those
 * draws. The setters here store a value and then queue a refresh or mark the zones changed, so the
 * costly work waits for the manager's frame. That frame calls RebuildZones when needed, then
 * UpdateSecondBuffer, and, for an update, TakeUpdateTime, SwapBuffers and GetUpdateTargets in that
 * order. The manager may be absent, so its pointer is tested before each use, and requests made
 * without one are dropped.
 */
#include "Runtime/Graphics/CustomRenderTexture.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include "Runtime/Utilities/CoreString.h"

// The zones start out as changed so that the manager's first frame builds the draw arrays even if
// no zone is ever set. The face mask 0x3F has its six low bits set, one per cube face.
CustomRenderTexture::CustomRenderTexture(MemLabelId label, ObjectCreationMode mode)
    : RenderTexture(label, mode), m_UpdateMaterialHash(0), m_DefaultPass(0), m_InitSourceKind(0),
      m_InitializationMaterialHash(0), m_InitMode(0), m_InitializationColor(1.0f, 1.0f, 1.0f, 1.0f), m_UpdateMode(0),
      m_UpdateInterval(0.0f), m_TimeSinceLastUpdate(0.0f), m_ZoneSpace(0), m_UsesSecondBuffer(false),
      m_ZonesChanged(true), m_FaceMask(0x3F), m_WrapZones(false), m_UpdateCount(0)
{
    // AddTexture reads the init and update modes back from this object, so it has to run after the
    // members have their values.
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->AddTexture(*this);
}

CustomRenderTexture::~CustomRenderTexture()
{
    // The manager keeps raw pointers, and RemoveTexture still reads this texture's id and its set
    // of reads, so it runs while the object is whole.
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->RemoveTexture(*this);
    ReleaseSecondBuffer();
}

void CustomRenderTexture::SetMaterial(PPtr<Material> material)
{
    m_UpdateMaterial = material;
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->AddMaterialRefresh(*this);
}

void CustomRenderTexture::SetInitializationMaterial(PPtr<Material> material)
{
    m_InitializationMaterial = material;
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->AddMaterialRefresh(*this);
}

void CustomRenderTexture::SetInitializationTexture(PPtr<Texture> texture)
{
    m_InitializationTexture = texture;
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->AddMaterialRefresh(*this);
}

// Clears the reference before the buffer is destroyed, so GetTarget already falls back to the
// texture itself. Does nothing when there is no buffer or it has been destroyed elsewhere.
void CustomRenderTexture::ReleaseSecondBuffer()
{
    RenderTexture* buffer = m_SecondBuffer;
    m_SecondBuffer = PPtr<RenderTexture>();
    if (buffer == nullptr)
        return;
    buffer->Release();
    DestroySingleObject(buffer);
}

namespace
{
// Hidden and never saved.
constexpr int32_t kHideAndDontSave = 61;

// Compares the properties that UpdateSecondBuffer copies, and the two lists must stay in step. A
// property copied but not compared would leave an outdated buffer in use; one compared but not
// copied could make the buffer be replaced in each frame.
bool SecondBufferMatches(const RenderTexture& buffer, const RenderTexture& texture)
{
    const RenderTextureDesc& a = buffer.GetDesc();
    const RenderTextureDesc& b = texture.GetDesc();
    const uint32_t flags = kRTCreationMipMap | kRTCreationAutoGenerateMips | kRTCreationSRGB;
    return a.width == b.width && a.height == b.height && a.volumeDepth == b.volumeDepth &&
           buffer.GetResolvedColorFormat() == texture.GetResolvedColorFormat() && a.dimension == b.dimension &&
           (a.flags & flags) == (b.flags & flags) && a.depthBufferFormat == b.depthBufferFormat;
}
} // namespace

// Runs in each manager frame, so the usual path is a cheap comparison and an early return.
void CustomRenderTexture::UpdateSecondBuffer()
{
    if (!m_UsesSecondBuffer)
    {
        ReleaseSecondBuffer();
        return;
    }
    const RenderTexture* current = m_SecondBuffer;
    if (current != nullptr && SecondBufferMatches(*current, *this))
        return;
    ReleaseSecondBuffer();
    RenderTexture* buffer = static_cast<RenderTexture*>(
        Produce(RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
    // The setters come between the reset and Create, so the surface is created from the complete
    // description.
    buffer->ResetFields();
    buffer->SetHideFlags(kHideAndDontSave);
    buffer->SetName(Format("%s_2", GetName()).c_str());
    const RenderTextureDesc& desc = GetDesc();
    buffer->SetWidth(desc.width);
    buffer->SetHeight(desc.height);
    buffer->SetVolumeDepth(desc.volumeDepth);
    buffer->SetColorFormat(GetResolvedColorFormat());
    buffer->SetSRGBReadWrite((desc.flags & kRTCreationSRGB) != 0);
    buffer->SetMipMap((desc.flags & kRTCreationMipMap) != 0);
    buffer->SetAutoGenerateMips((desc.flags & kRTCreationAutoGenerateMips) != 0);
    buffer->SetDepthFormat(desc.depthBufferFormat);
    buffer->SetDimension(desc.dimension);
    buffer->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    buffer->Create();
    m_SecondBuffer = PPtr<RenderTexture>(buffer);
}

// Copies in one direction rather than exchanging the two: the second buffer keeps its content and
// the texture receives it. The material can then read the texture while the draw goes to the
// second buffer. Without a second buffer this does nothing.
void CustomRenderTexture::SwapBuffers()
{
    if (RenderTexture* second = m_SecondBuffer)
        CopyTexture(second, this);
}

void CustomRenderTexture::RequestInitialize()
{
    if (m_InitMode == kModeRealtime)
        return;
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->AddInitializeRequest(*this);
}

// Queues one entry per update, so a count of 3 runs the texture three times in the next frame;
// zero or a negative count queues nothing.
void CustomRenderTexture::RequestUpdate(int32_t count)
{
    if (m_UpdateMode == kModeRealtime)
        return;
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        for (int32_t i = 0; i < count; ++i)
            manager->AddUpdateRequest(*this);
}

void CustomRenderTexture::SetZones(const std::vector<CustomRenderTextureUpdateZone>& zones)
{
    m_Zones = zones;
    // The arrays are not rebuilt here, so several zone changes between two frames cost one
    // rebuild.
    m_ZonesChanged = true;
}

void CustomRenderTexture::SetWrapZones(bool wrap)
{
    m_WrapZones = wrap;
    m_ZonesChanged = true;
}

void CustomRenderTexture::SetZoneSpace(int32_t space)
{
    m_ZoneSpace = space;
    m_ZonesChanged = true;
}

void CustomRenderTexture::SetUpdateMode(int32_t mode)
{
    // The mode is stored first because RefreshRealtimeLists reads it back to decide whether the
    // texture belongs in the list.
    m_UpdateMode = mode;
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->RefreshRealtimeLists(*this);
}

void CustomRenderTexture::SetInitMode(int32_t mode)
{
    m_InitMode = mode;
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->RefreshRealtimeLists(*this);
}

// Treats -1 and the default pass's own number as the same pass. With a default pass of 2, the
// values -1 and 2 match, while 2 and 3 do not.
bool CustomRenderTexture::PassesMatch(int32_t a, int32_t b) const
{
    if (a == b)
        return true;
    const bool aDefault = a == -1 || a == m_DefaultPass;
    const bool bDefault = b == -1 || b == m_DefaultPass;
    return aDefault && bDefault;
}

// Appends one entry to each of the three parallel arrays and counts it in a draw record. The
// records' zone counts therefore add up to the array length, which DrawUpdate relies on to find
// where each draw's entries start.
void CustomRenderTexture::AddZone(const Vector3f& center, const Vector3f& size, float rotation, int32_t pass,
                                  bool needsSwap, int32_t index)
{
    m_ZoneCenters.push_back(Vector4f(center.x, center.y, center.z, 0.0f));
    m_ZoneSizesAndRotations.push_back(Vector4f(size.x, size.y, size.z, rotation));
    m_ZonePrimitiveIDs.push_back(index);
    if (!m_UpdatePasses.empty())
    {
        CustomRenderTextureUpdatePass& last = m_UpdatePasses.back();
        // A new record starts when the last one is full, the pass differs or the zone needs a swap
        // first. Twenty zones of one pass without swaps give records of 16 and 4. Zones after a
        // swapping one may still join its record.
        if (last.zoneCount < kMaxZonesPerDraw && !needsSwap && PassesMatch(last.pass, pass))
        {
            ++last.zoneCount;
            return;
        }
    }
    m_UpdatePasses.push_back(CustomRenderTextureUpdatePass{pass, 1, needsSwap});
}

void CustomRenderTexture::RebuildZones()
{
    m_ZoneCenters.clear();
    m_ZoneSizesAndRotations.clear();
    m_ZonePrimitiveIDs.clear();
    m_UpdatePasses.clear();
    const RenderTextureDesc& desc = GetDesc();
    const bool pixels = m_ZoneSpace == kZoneSpacePixel;
    // No zones means one zone over the whole texture with the default pass. In pixel space a 512
    // by 256 texture gets the centre (256, 128) and the size (512, 256).
    if (m_Zones.empty())
    {
        Vector3f center(0.5f, 0.5f, 0.5f), size(1.0f, 1.0f, 1.0f);
        if (pixels)
        {
            const Vector3f scale(static_cast<float>(desc.width), static_cast<float>(desc.height),
                                 static_cast<float>(desc.volumeDepth));
            center = Vector3f(center.x * scale.x, center.y * scale.y, center.z * scale.z);
            size = scale;
        }
        AddZone(center, size, 0.0f, -1, false, 0);
        m_ZonesChanged = false;
        return;
    }
    // Wrapped copies shift by one texture in normalized space, by its size in pixels.
    const float shiftU = pixels ? static_cast<float>(desc.width) : 1.0f;
    const float shiftV = pixels ? static_cast<float>(desc.height) : 1.0f;
    for (size_t i = 0; i < m_Zones.size(); ++i)
    {
        const CustomRenderTextureUpdateZone& zone = m_Zones[i];
        const int32_t index = static_cast<int32_t>(i);
        AddZone(zone.center, zone.size, zone.rotation, zone.pass, zone.needsSwap, index);
        if (!m_WrapZones)
            continue;
        // Tests the edges in normalized units with half the zone's diagonal as radius, so that a
        // rotated zone's corners are counted too. A zone at (0.95, 0.5) of size 0.2 by 0.2 has a
        // radius of about 0.14; it passes the right edge at 1.09 and gets a copy centred at -0.05.
        const float u = zone.center.x / shiftU, v = zone.center.y / shiftV;
        const float r = 0.5f * std::sqrt((zone.size.x / shiftU) * (zone.size.x / shiftU) +
                                         (zone.size.y / shiftV) * (zone.size.y / shiftV));
        // Both shifts of an axis can apply at once when the zone is large: a centre of 0.5 with a
        // radius of 0.6 crosses both edges.
        std::vector<float> shiftsU, shiftsV;
        if (u + r > 1.0f)
            shiftsU.push_back(-1.0f);
        if (u - r < 0.0f)
            shiftsU.push_back(1.0f);
        if (v + r > 1.0f)
            shiftsV.push_back(-1.0f);
        if (v - r < 0.0f)
            shiftsV.push_back(1.0f);
        // Copies keep the original zone's index, so the material sees them under the same
        // primitive ID.
        auto copy = [&](float su, float sv)
        {
            const Vector3f center(zone.center.x + su * shiftU, zone.center.y + sv * shiftV, zone.center.z);
            AddZone(center, zone.size, zone.rotation, zone.pass, zone.needsSwap, index);
        };
        for (float su : shiftsU)
            copy(su, 0.0f);
        for (float sv : shiftsV)
            copy(0.0f, sv);
        // A zone that crosses edges on both axes also needs the diagonal copies. One at (0.95,
        // 0.95) gets copies on the left, on the other vertical edge and in the opposite corner.
        for (float su : shiftsU)
            for (float sv : shiftsV)
                copy(su, sv);
    }
    m_ZonesChanged = false;
}

bool CustomRenderTexture::TakeUpdateTime()
{
    if (m_UpdateMode == kModeRealtime && m_UpdateInterval > m_TimeSinceLastUpdate)
        return false;
    m_TimeSinceLastUpdate = 0.0f;
    return true;
}

std::vector<int32_t> CustomRenderTexture::GetUpdateTargets() const
{
    const RenderTextureDesc& desc = GetDesc();
    std::vector<int32_t> targets;
    if (desc.dimension == kTexDimCube)
    {
        for (int32_t face = 0; face < 6; ++face)
            if ((m_FaceMask & (1u << face)) != 0)
                targets.push_back(face);
        return targets;
    }
    if (desc.dimension != kTexDim3D)
        return {0};
    const int32_t depth = desc.volumeDepth;
    int32_t first = 0, end = depth;
    if (!m_Zones.empty())
    {
        const bool normalized = m_ZoneSpace != kZoneSpacePixel;
        // The limits start inverted so that the first zone sets both of them.
        first = INT32_MAX;
        end = INT32_MIN;
        for (const CustomRenderTextureUpdateZone& zone : m_Zones)
        {
            const float bottom = zone.center.z - zone.size.z * 0.5f;
            // Bottom and thickness are cut to whole slices separately. With a depth of 8, a
            // normalized centre of 0.5 and a size of 0.25, the bottom is 3 and the top 5, so
            // slices 3 and 4 are drawn. The result is one range from the lowest bottom to the
            // highest top, including slices between zones.
            const int32_t b = static_cast<int32_t>(normalized ? bottom * depth : bottom);
            const int32_t top = b + static_cast<int32_t>(normalized ? zone.size.z * depth : zone.size.z);
            first = std::min(first, b);
            end = std::max(end, top);
        }
        // Clamping keeps slice indices valid; zones wholly outside the volume leave an empty range
        // and no targets.
        first = std::max(first, 0);
        end = std::min(end, depth);
    }
    for (int32_t slice = first; slice < end; ++slice)
        targets.push_back(slice);
    return targets;
}
