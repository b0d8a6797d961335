/*
 * Owns one method: putting in a different pointer deletes the old one, while setting the same
 * pointer keeps it.
 */
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinPoseBuffer.h"
#include "Runtime/Allocator/MemoryMacros.h"

TransformFeedbackSkinPoseBuffer::~TransformFeedbackSkinPoseBuffer()
{
    SetMethod(nullptr);
}

void TransformFeedbackSkinPoseBuffer::SetMethod(TFMethod* method)
{
    if (m_Method != nullptr && m_Method != method)
        VZ_DELETE(m_Method, kMemGfxDevice);
    m_Method = method;
}
