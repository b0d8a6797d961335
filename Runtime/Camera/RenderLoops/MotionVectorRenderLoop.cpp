#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include <cmath>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"

namespace
{
const uint32_t kGraphicsFormatMotionVectors = 46;
const uint32_t kHasLastPositionData = 1u << 9;
const uint32_t kMotionVectorModeShift = 10;

uint32_t MotionModeOf(const RenderNode& node)
{
    return (node.rendererFlags >> kMotionVectorModeShift) & 3;
}

// The first motion-vector pass of the shader's active subshader, or null.
ShaderFormPass* FindMotionVectorPass(Shader* shader, int32_t& passIndex)
{
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    if (form == nullptr || form->m_SubShaders.empty())
        return nullptr;
    const int32_t active = shader->GetActiveSubShaderIndex();
    if (active < 0 || static_cast<size_t>(active) >= form->m_SubShaders.size())
        return nullptr;
    const ShaderFormSubShader& sub = *form->m_SubShaders[active];
    for (size_t i = 0; i < sub.m_Passes.size(); ++i)
    {
        if (sub.m_Passes[i]->m_PassType == kPassMotionVectors)
        {
            passIndex = static_cast<int32_t>(i);
            return sub.m_Passes[i];
        }
    }
    return nullptr;
}
} // namespace

bool CameraWantsMotionVectors(int32_t depthTextureMode)
{
    const int32_t both = kDepthTextureModeDepth | kDepthTextureModeMotionVectors;
    return (depthTextureMode & both) == both;
}

bool MotionVectorsSupported()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return false;
    const BuiltinShaderSettings& slot = settings->GetBuiltinShaderSettings(kBuiltinShaderMotionVectors);
    Object* object = slot.m_Shader != 0 ? InstanceIDToObject(slot.m_Shader) : nullptr;
    Shader* shader = dynamic_cast<Shader*>(object);
    if (shader == nullptr || !shader->IsSupported())
        return false;
    return GetGraphicsCaps().IsFormatSupported(static_cast<GraphicsFormat>(kGraphicsFormatMotionVectors),
                                               GraphicsCaps::kFormatUsageRender, false);
}

bool RenderNodeMoved(const RenderNode& node, int32_t currentFrame)
{
    if ((node.rendererFlags & kHasLastPositionData) != 0)
        return true;
    if (static_cast<int32_t>(node.transformFrame) != currentFrame)
        return false;
    for (int32_t i = 0; i < 16; ++i)
    {
        if (std::fabs(node.worldMatrix[i] - node.prevWorldMatrix[i]) > 1e-5f)
            return true;
    }
    return false;
}

void BuildMotionVectorItems(const CameraLoopContext& context, const DrawList& opaqueList,
                            dynamic_array<MotionVectorItem>& items)
{
    for (size_t i = 0; i < opaqueList.size(); ++i)
    {
        const DrawListEntry& entry = opaqueList[i];
        const RenderNode& node = context.nodeQueue->GetNode(entry.nodeIndex);
        const uint32_t mode = MotionModeOf(node);
        if (mode == kMotionVectorsCameraOnly)
            continue;
        int32_t passIndex = 0;
        ShaderFormPass* ownPass = FindMotionVectorPass(entry.shader, passIndex);
        if (!RenderNodeMoved(node, context.rendererUpdateCounter) && ownPass == nullptr &&
            mode != kMotionVectorsForceNoMotion)
            continue;
        MotionVectorItem item;
        item.material = ownPass != nullptr ? node.materials[entry.GetMaterialSlot()].shared : nullptr;
        item.shader = ownPass != nullptr ? entry.shader : nullptr;
        item.pass = ownPass;
        item.passIndex = ownPass != nullptr ? passIndex : -1;
        item.entryIndex = static_cast<uint32_t>(i);
        item.previousWorldMatrix = node.prevWorldMatrix;
        items.push_back(item);
    }
}

void DoMotionVectorRenderLoop(CameraLoopContext& context)
{
    if (context.camera == nullptr || !CameraWantsMotionVectors(context.camera->GetDepthTextureMode()))
        return;
    if (!MotionVectorsSupported())
        return;
    // The motion-vector texture is a camera-stack temporary; until the stack hands those out the
    // step only prepares its items.
    dynamic_array<MotionVectorItem> items(kMemTempJobAlloc);
    BuildMotionVectorItems(context, context.opaqueList, items);
}
