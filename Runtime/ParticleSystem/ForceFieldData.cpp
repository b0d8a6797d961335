/*
 * Creates, copies and frees a settings block whose lifetime is ruled by an atomic reference count.
 * Create hands out a block with count 1, and each holder gives its reference back through Release,
 * the last one freeing the memory. A holder that wants to write goes through Unshare and must use
 * the pointer it returns, because the one passed in may already be gone.
 */
#include "Runtime/ParticleSystem/ForceFieldData.h"
#include <atomic>
#include "Runtime/Allocator/MemoryMacros.h"

ForceFieldData::ForceFieldData(MemLabelId label)
    : memLabel(label), refCount(1), shape(kForceFieldSphere), rangeStart(0.0f), rangeEnd(1.0f), cylinderLength(1.0f),
      gravityReverseFraction(0.0f), randomTilt(0.0f, 0.0f), forceX(label), forceY(label), forceZ(label),
      gravityStrength(label), orbitSpeed(label), orbitBlend(label), drag(label), dragScalesWithSize(false),
      dragScalesWithSpeed(false), flowTexture(0), flowSpeed(label), flowBlend(label), cachedFlowTextureID(0),
      flowVoxels(label), flowWidth(0), flowHeight(0), flowDepth(0)
{
    for (MinMaxCurve* curve : {&forceX, &forceY, &forceZ, &gravityStrength, &orbitSpeed, &orbitBlend, &drag,
                               &flowSpeed, &flowBlend})
        curve->Reset(kMinMaxCurveScalar, 0.0f);
}

// The copy has its own count of 1 instead of the source's, since no one else holds it yet. The
// curves copy their keyframe blocks too, so nothing on the heap is shared.
ForceFieldData::ForceFieldData(const ForceFieldData& other)
    : memLabel(other.memLabel), refCount(1), shape(other.shape), rangeStart(other.rangeStart),
      rangeEnd(other.rangeEnd), cylinderLength(other.cylinderLength),
      gravityReverseFraction(other.gravityReverseFraction), randomTilt(other.randomTilt), forceX(other.forceX),
      forceY(other.forceY), forceZ(other.forceZ), gravityStrength(other.gravityStrength),
      orbitSpeed(other.orbitSpeed), orbitBlend(other.orbitBlend), drag(other.drag),
      dragScalesWithSize(other.dragScalesWithSize), dragScalesWithSpeed(other.dragScalesWithSpeed),
      flowTexture(other.flowTexture), flowSpeed(other.flowSpeed), flowBlend(other.flowBlend),
      cachedFlowTextureID(other.cachedFlowTextureID), flowVoxels(other.memLabel), flowWidth(other.flowWidth),
      flowHeight(other.flowHeight), flowDepth(other.flowDepth)
{
    // The array was built empty with the label above, so the voxels land in memory of that label.
    flowVoxels.assign(other.flowVoxels.begin(), other.flowVoxels.end());
}

ForceFieldData* ForceFieldData::Create(MemLabelId label)
{
    return VZ_NEW(ForceFieldData, label)(label);
}

ForceFieldData* ForceFieldData::Unshare(ForceFieldData* data)
{
    // The acquire pairs with the release in Release: once 1 is read, the reads of former holders
    // are over and writing in place disturbs no one.
    if (data->refCount.load(std::memory_order_acquire) == 1)
        return data;
    ForceFieldData* copy = VZ_NEW(ForceFieldData, data->memLabel)(*data);
    // Dropped only after the copy, as the block may be freed here.
    data->Release();
    return copy;
}

void ForceFieldData::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    if (refCount.fetch_sub(1, std::memory_order_release) != 1)
        return;
    // Every other holder's reads happen before the block goes.
    std::atomic_thread_fence(std::memory_order_acquire);
    // Read out first, because the member dies with the block.
    const MemLabelId label = memLabel;
    VZ_DELETE(this, label);
}
