#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

class IntermediateRenderers;

// Per camera (by instance id), the intermediate renderers only that camera draws. Lists appear on
// first use and belong to the map. Main thread only.
class CameraRendererMap
{
public:
    CameraRendererMap();
    ~CameraRendererMap();
    CameraRendererMap(const CameraRendererMap&) = delete;
    CameraRendererMap& operator=(const CameraRendererMap&) = delete;

    IntermediateRenderers& GetOrCreate(int32_t cameraID);
    // Null when the camera has no list.
    IntermediateRenderers* Find(int32_t cameraID) const;
    void Trim(int32_t cameraID, size_t count);
    void TrimAll();
    void Remove(int32_t cameraID);
    size_t GetCameraCount() const { return m_Lists.size(); }
    // Unique among the maps alive at the same time; freed indices are reused.
    int32_t GetIndex() const { return m_Index; }

private:
    std::unordered_map<int32_t, IntermediateRenderers*> m_Lists;
    int32_t m_Index;
};

// The engine's map, made on first use.
CameraRendererMap& GetCameraRendererMap();
