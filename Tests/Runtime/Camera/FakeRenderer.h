#pragma once
#include <string>
#include <vector>
#include "Runtime/Camera/BaseRenderer.h"

// A scene renderer without a component: it records the messages the registry sends it and adds
// itself back when re-evaluated while enabled.
class FakeRenderer : public BaseRenderer
{
public:
    explicit FakeRenderer(uint32_t type = 2, int32_t layer = 0, int32_t instanceID = 0);

    int32_t AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request) override;
    int32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return materialCount; }
    int32_t GetInstanceID() const override { return m_InstanceID; }
    void UpdateSceneState() override;
    void BecameVisible() override { messages.push_back("OnBecameVisible"); }
    void BecameInvisible() override { messages.push_back("OnBecameInvisible"); }
    void SendWillRenderObject() override { messages.push_back("OnWillRenderObject"); }

    std::vector<std::string> messages;
    bool enabled = true;
    // The generic node writer refuses nodes for renderers that are not ready.
    bool ready = true;
    int32_t materialCount = 0;
    int32_t mainThreadNodes = 0;

private:
    int32_t m_Layer;
    int32_t m_InstanceID;
};
