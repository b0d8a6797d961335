#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Math/Vector2.h"

class Camera;
class GUIElement;
class ShaderPassContext;

// A camera component: after the camera has rendered, the registered GUI elements are drawn on top,
// ordered by depth; it also answers which element lies under a screen point.
class GUILayer : public Behaviour
{
public:
    GUILayer(MemLabelId label, ObjectCreationMode mode);
    ~GUILayer() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The frontmost element under the point (pixels) for this layer's camera, or null.
    GUIElement* HitTest(const Vector2f& screenPoint);
};

// Draws the registered elements whose layer the culling mask holds, back to front by local z.
void RenderGUILayer(GUILayer& layer, uint32_t cullingMask, ShaderPassContext& context, const Rectf& screenRect);
// The camera rendering hook: the enabled GUILayer on the camera's game object, if any, draws.
void RenderCameraGUILayer(Camera& camera, uint32_t cullingMask, const RectInt& pixelRect);
