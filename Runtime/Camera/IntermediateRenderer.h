#pragma once
#include <cstdint>
#include "Runtime/Camera/BaseRenderer.h"

class ShaderPropertySheet;

// A one-frame draw request without a game object: one material, one layer, an optional property
// sheet. It lives in an intermediate renderer list, which destroys it when the list is cleared.
class IntermediateRenderer : public BaseRenderer
{
public:
    enum : uint32_t
    {
        kRendererType = 12,
        kIntermediateFlag = 1u << 12,
    };

    IntermediateRenderer();
    ~IntermediateRenderer() override;
    IntermediateRenderer(const IntermediateRenderer&) = delete;
    IntermediateRenderer& operator=(const IntermediateRenderer&) = delete;

    // A layer outside 0-31 becomes 0; local bounds that are not finite give zero bounds.
    void Initialize(const Matrix4x4f& matrix, const AABB& bounds, int32_t material, int32_t layer,
                    uint32_t shadowCastingMode, bool receiveShadows);
    // Takes one reference to the sheet (null allowed) and drops the previous one.
    void SetCustomProperties(const ShaderPropertySheet* sheet);
    const ShaderPropertySheet* GetCustomProperties() const { return customProperties; }

    int32_t AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request) override;
    int32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 1; }
    // The one material, whatever the index.
    int32_t GetMaterialID(int32_t) const override { return m_Material; }
    uint32_t GetShadowCastingMode() const { return (typeAndFlags >> 6) & 3u; }

private:
    const ShaderPropertySheet* customProperties;
    int32_t m_Material;
    int32_t m_Layer;
};
