#pragma once
#include <cstdint>
#include <string>

class GraphicsSettings;
class LightProbes;
class LightmapSettings;
class RenderSettings;
class SerializedFileWriter;

// The lighting objects of one scene file: render settings, lightmap settings and their light
// probes, made with their reset values, editable, and written through their own transfers. The
// class registry must be set up first.
class SceneLightingWriter
{
public:
    SceneLightingWriter();
    ~SceneLightingWriter();
    SceneLightingWriter(const SceneLightingWriter&) = delete;
    SceneLightingWriter& operator=(const SceneLightingWriter&) = delete;

    RenderSettings& GetRenderSettings() { return *m_RenderSettings; }
    LightmapSettings& GetLightmapSettings() { return *m_LightmapSettings; }
    LightProbes& GetLightProbes() { return *m_LightProbes; }

    // Five probes: the unit tetrahedron at the origin and (1, 1, 1) above its slanted face, as two
    // cells that share that face, with flat grey lighting.
    void MakeFiveProbeSet();

    // Adds the three objects; the lightmap settings name the probes. False with a message when one
    // cannot be described.
    bool Fill(SerializedFileWriter& writer, int64_t renderSettingsID, int64_t lightmapSettingsID,
              int64_t lightProbesID, std::string* error = nullptr);

private:
    RenderSettings* m_RenderSettings;
    LightmapSettings* m_LightmapSettings;
    LightProbes* m_LightProbes;
};

// Five probes: the unit tetrahedron at the origin and (1, 1, 1) above its slanted face, as two
// cells that share that face, with flat grey lighting.
void MakeFiveProbeSet(LightProbes& probes);

// The graphics settings with their reset values, to be written live in slot 6 of a managers file;
// the caller deletes it (DeleteObject).
GraphicsSettings* MakeGraphicsSettings();
