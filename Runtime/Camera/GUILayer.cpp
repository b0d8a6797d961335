/*
 * Draws the registered GUI elements over a camera's picture and finds the element under a screen
 * point. Both jobs take instance IDs from the shared element registry, resolve each to a live
 * object, filter by layer and rank by the local z of the transform, a larger z being nearer the
 * viewer. Drawing enters through RenderCameraGUILayer and applies the registry's pending changes
 * before it reads the list.
 */
#include "Runtime/Camera/GUILayer.h"
#include <algorithm>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Layer 2 ignores ray casts and hit tests.
constexpr uint32_t kIgnoreRaycastMask = 1u << 2;

// Evaluated for its side effect during static initialization: it installs the factory and the
// instance size. The three null hooks leave this class without initialization or cleanup steps.
const bool s_GUILayerHooksSet = SetNativeClassHooks(
    TypeRecords::GUILayer, NativeClassHooks{&NativeObjectFactory<GUILayer>, static_cast<int32_t>(sizeof(GUILayer)),
                                            nullptr, nullptr, nullptr});

// The registry holds IDs rather than pointers, so an element may be gone by now. The type check
// must come before the cast; callers skip a null result.
GUIElement* ResolveElement(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->Is<GUIElement>() ? static_cast<GUIElement*>(object) : nullptr;
}

// An element without a game object or transform counts as depth 0 and sorts among those at z 0.
float LocalDepth(const GUIElement& element)
{
    GameObject* gameObject = element.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

// The & 31 keeps the shift within the 32-bit mask; layer 5 tests bit 0x20. An element without a
// game object is in no layer, so it is neither drawn nor hit.
bool LayerInMask(const GUIElement& element, uint32_t mask)
{
    const GameObject* gameObject = element.GetGameObjectPtr();
    return gameObject != nullptr && (mask & (1u << (gameObject->GetLayer() & 31))) != 0;
}
} // namespace

GUILayer::GUILayer(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUILayer::~GUILayer() = default;

const Vuruz::Type* GUILayer::GetType() const
{
    return &TypeRecords::GUILayer;
}

const Vuruz::Type* GUILayer::GetStaticType()
{
    return &TypeRecords::GUILayer;
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    GameObject* gameObject = GetGameObjectPtr();
    Camera* camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
    GUIElementRegistry* registry = GetGUIElementRegistry();
    ScreenManager* screen = GetScreenManagerPtr();
    if (camera == nullptr || registry == nullptr || screen == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNear()));
    // Written as a negated test so that NaN coordinates are rejected too. The upper bounds are
    // exclusive: 1.0 is already outside.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    // The fraction is scaled by the whole screen: 0.5 on a 1920 pixel wide screen gives 960.
    const Vector2f point(viewport.x * static_cast<float>(screen->GetWidth()),
                         viewport.y * static_cast<float>(screen->GetHeight()));
    const Rectf cameraRect = camera->GetScreenViewportRect(false);
    // A culling mask of all ones becomes 0xFFFFFFFB.
    const uint32_t mask = camera->GetCullingMask() & ~kIgnoreRaycastMask;
    // Pending changes wait for the next draw; the hit test sees the elements as last drawn.
    GUIElement* best = nullptr;
    float bestDepth = 0.0f;
    for (int32_t instanceID : registry->GetElements())
    {
        GUIElement* element = ResolveElement(instanceID);
        if (element == nullptr || !LayerInMask(*element, mask) || !GUIElement::HitTest(*element, point, cameraRect))
            continue;
        const float depth = LocalDepth(*element);
        // The null test lets the first hit win whatever its depth, so elements with a negative z
        // can be found as well.
        if (best == nullptr || depth > bestDepth)
        {
            best = element;
            bestDepth = depth;
        }
    }
    return best;
}

void RenderGUILayer(GUILayer&, uint32_t cullingMask, ShaderPassContext& context, const Rectf& screenRect)
{
    GUIElementRegistry* registry = GetGUIElementRegistry();
    if (registry == nullptr)
        return;
    // Must precede the reads of the list below, or this draw would miss the changes.
    registry->ApplyPendingChanges();
    if (registry->GetElements().empty())
        return;
    struct Entry
    {
        GUIElement* element;
        float depth;
    };
    // Each depth is read once here, so the sort compares plain floats. The raw pointers are used
    // only within this call.
    std::vector<Entry> entries;
    entries.reserve(registry->GetElements().size());
    for (int32_t instanceID : registry->GetElements())
        if (GUIElement* element = ResolveElement(instanceID))
            entries.push_back(Entry{element, LocalDepth(*element)});
    // Later entries draw on top; equal depths keep the ID order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    for (const Entry& entry : entries)
        if (LayerInMask(*entry.element, cullingMask))
            entry.element->RenderGUIElement(screenRect, context);
}

void RenderCameraGUILayer(Camera& camera, uint32_t cullingMask, const RectInt& pixelRect)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    GUILayer* layer = gameObject != nullptr ? gameObject->QueryComponent<GUILayer>() : nullptr;
    if (layer == nullptr || !layer->GetEnabled())
        return;
    const Rectf rect = {static_cast<float>(pixelRect.x), static_cast<float>(pixelRect.y),
                        static_cast<float>(pixelRect.width), static_cast<float>(pixelRect.height)};
    RenderGUILayer(*layer, cullingMask, GetDefaultPassContext(), rect);
}
