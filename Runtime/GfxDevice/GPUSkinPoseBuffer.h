#pragma once

// The bone matrices of one skinned renderer as a back end keeps them for GPU skinning. Back ends that
// skin without compute derive their own; the device creates and deletes them.
class GPUSkinPoseBuffer
{
public:
    GPUSkinPoseBuffer() = default;
    virtual ~GPUSkinPoseBuffer() {}
    GPUSkinPoseBuffer(const GPUSkinPoseBuffer&) = delete;
    GPUSkinPoseBuffer& operator=(const GPUSkinPoseBuffer&) = delete;
};
