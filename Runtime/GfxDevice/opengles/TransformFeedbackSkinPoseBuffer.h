#pragma once
#include <cstdint>
#include <memory>
#include "Runtime/GfxDevice/opengles/TFMethod.h"

// The bone matrices of one skinned renderer and the method that feeds them to the skinning shader.
class TransformFeedbackSkinPoseBuffer
{
public:
    TransformFeedbackSkinPoseBuffer() = default;
    ~TransformFeedbackSkinPoseBuffer();
    TransformFeedbackSkinPoseBuffer(const TransformFeedbackSkinPoseBuffer&) = delete;
    TransformFeedbackSkinPoseBuffer& operator=(const TransformFeedbackSkinPoseBuffer&) = delete;

    // Rounded up to a multiple of 8.
    uint32_t GetBoneCount() const { return m_BoneCount; }
    TFMethod* GetMethod() const { return m_Method; }
    void SetBoneCount(uint32_t count) { m_BoneCount = count; }
    void SetMethod(TFMethod* method);

private:
    uint32_t m_BoneCount = 0;
    TFMethod* m_Method = nullptr;
};
