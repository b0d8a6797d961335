#pragma once
#include <cstdint>

class Light;

// The scene's enabled and active lights in the order they were added, and the transform change
// system that tells when a light's cached world data must be refreshed.
class LightManager
{
public:
    LightManager();
    ~LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Links at the end (a listed light moves there) and watches the light's transform.
    void AddLight(Light* light);
    void RemoveLight(Light* light);
    bool IsLightTransformUpToDate(const Light& light) const;
    // Refreshes every listed light whose transform changed since its last refresh.
    void ProcessTransformChanges();

    Light* GetFirstLight() const { return m_First; }
    static Light* GetNextLight(const Light& light);
    int32_t GetLightCount() const { return m_Count; }
    int32_t GetTransformSystem() const { return m_TransformSystem; }

private:
    void SetTransformInterest(Light& light, bool interested) const;

    Light* m_First;
    Light* m_Last;
    int32_t m_Count;
    int32_t m_TransformSystem;
};

void CreateLightManager();
void DestroyLightManager();
// Null outside the render settings class's lifetime.
LightManager* GetLightManagerPtr();
