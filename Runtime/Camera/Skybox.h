#pragma once
#include <cstdint>

class Camera;
class GfxBuffer;
class GfxDevice;
class Material;
class MeshVertexFormat;

// The sky behind the scene: six cube faces, one material pass each, or a tessellated unit sphere
// drawn with every suitable pass, centred on the camera and kept clear of the far plane.
void DrawSkybox(Material* material, Camera& camera);
// The sun colour and direction that sky shaders read, with the per-object lights cleared.
void SetupSkyboxSun(Camera& camera, GfxDevice& device);
void DrawSkyboxCubeFace(Material& material, int32_t face);
void DrawSkyboxSphere(Material& material);

// Made on first use and kept until ReleaseSkyboxBuffers (the device's shutdown).
GfxBuffer* GetSkyboxCubeBuffer();
GfxBuffer* GetSkyboxSphereBuffer(int32_t& vertexCount);
MeshVertexFormat& GetSkyboxCubeVertexFormat();
MeshVertexFormat& GetSkyboxSphereVertexFormat();
void ReleaseSkyboxBuffers();

// The sphere's vertices, three a triangle: position on the unit sphere (the texture coordinate repeats it).
struct SkyboxSpherePoint
{
    float x, y, z;
};
void BuildSkyboxSphere(SkyboxSpherePoint*& points, int32_t& count);
void FreeSkyboxSphere(SkyboxSpherePoint* points);
