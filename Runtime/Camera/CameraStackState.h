#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class Camera;
class Object;

// One run of consecutive enabled cameras that draw to the same target (same normalized viewport,
// target texture, target buffers and display), walked in order by the render manager.
class CameraStackState
{
public:
    CameraStackState();

    void Begin(bool isFirstStack);
    // Which camera of the stack renders now.
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera; }
    Camera* GetCurrentCamera() const { return m_CurrentCamera; }
    // The camera that rendered got a new target texture during its render.
    void SetCurrentTarget(Object* texture) { m_RetargetedTexture = texture; }
    Object* GetRetargetedTexture() const { return m_RetargetedTexture; }
    bool IsFirstStack() const { return m_IsFirst; }
    void End();

    std::vector<int32_t> cameras; // instance IDs

private:
    Camera* m_CurrentCamera;
    Object* m_RetargetedTexture;
    bool m_IsFirst;
    bool m_Begun;
};

// Splits a camera list (instance IDs in render order) into stacks; cameras that are gone or
// disabled take no part.
void BuildCameraStacks(const std::list<int32_t>& list, std::vector<std::unique_ptr<CameraStackState>>& out);
bool HaveSameTarget(const Camera& a, const Camera& b);
