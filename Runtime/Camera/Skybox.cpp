/*
 * Draws the sky around the camera, either as a cube with one material pass per face or as a sphere
 * drawn with each suitable pass. DrawSkybox saves the device matrices, installs a camera-centred
 * world matrix and a projection without a far limit, publishes the sun through SetupSkyboxSun,
 * draws, and puts the matrices back. The vertex buffers are built on first use and shared through
 * s_State until ReleaseSkyboxBuffers. The sun setup has to come before the draws, since they apply
 * their passes with the pass context it changes.
 */
#include "Runtime/Camera/Skybox.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"

namespace
{
struct CubeVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
// MakeFormat hard-codes the colour at byte 12 and the texture coordinate at byte 16, so padding or
// a reordered field would break the layout.
static_assert(sizeof(CubeVertex) == 24, "24-byte cube vertices");

struct SphereVertex
{
    float x, y, z;
    uint32_t color;
    float u, v, w;
};
// Same offsets as the cube vertex, with a third texture coordinate component adding 4 bytes.
static_assert(sizeof(SphereVertex) == 28, "28-byte sphere vertices");

const int32_t kCubeVertexCount = 36;
const uint32_t kWhite = 0xFFFFFFFFu;
const int32_t kSkyboxVertexLightSlots = 8;
// vuruz_SHAr to vuruz_SHC.
const int32_t kSkyboxProbeVectorCount = 7;

// A null buffer means "not built yet". sphereVertexCount is valid only together with sphereBuffer.
struct SkyboxState
{
    GfxBuffer* cubeBuffer = nullptr;
    GfxBuffer* sphereBuffer = nullptr;
    int32_t sphereVertexCount = 0;
};
SkyboxState s_State;

void FillCubeVertices(CubeVertex* out)
{
    // Faces run +Z, -Z, +X, -X, +Y, -Y. The row number is also the material pass that draws the
    // face, so the order of rows cannot change alone.
    static const float kCorners[6][4][3] = {
        {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},     {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
        {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},     {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
        {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},     {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    };
    // Splits each quad into the triangles 0-1-2 and 0-2-3. kUV is listed in this expanded order,
    // so corners 0 and 2 appear in it twice, and both tables must change together.
    static const int kQuadOrder[6] = {0, 1, 2, 0, 2, 3};
    static const float kUV[6][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 6; ++i)
        {
            const float* c = kCorners[face][kQuadOrder[i]];
            out[face * 6 + i] = CubeVertex{c[0], c[1], c[2], kWhite, kUV[i][0], kUV[i][1]};
        }
}

// Pushes the middle of the chord out to the unit sphere. The points must not be opposite each
// other, as their sum would have no direction; the octahedron's edges span 90 degrees at most.
Vector3f Midpoint(const Vector3f& p, const Vector3f& q)
{
    return Normalize(p * 0.5f + q * 0.5f);
}

void Emit(std::vector<Vector3f>& out, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Turns every triangle into four, three at the corners and one in the middle, all with the winding
// of the source. Output goes to a second vector because a, b and c refer into the first.
void SubdivideUniform(std::vector<Vector3f>& triangles)
{
    std::vector<Vector3f> out;
    out.reserve(triangles.size() * 4);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const Vector3f& a = triangles[i];
        const Vector3f& b = triangles[i + 1];
        const Vector3f& c = triangles[i + 2];
        const Vector3f ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
        Emit(out, a, ab, ca);
        Emit(out, ab, b, bc);
        Emit(out, bc, ca, ab);
        Emit(out, c, ca, bc);
    }
    triangles.swap(out);
}

// Only the band around the horizon is refined further: near the poles the sky barely changes.
void SubdivideAdaptive(std::vector<Vector3f>& triangles, float threshold)
{
    std::vector<Vector3f> out;
    out.reserve(triangles.size() * 3);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const Vector3f v[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
        // The largest distance from the horizon plane decides, so a triangle with even one corner
        // outside the band is kept whole.
        const float largest = std::max(std::fabs(v[0].y), std::max(std::fabs(v[1].y), std::fabs(v[2].y)));
        if (largest > threshold)
        {
            Emit(out, v[0], v[1], v[2]);
            continue;
        }
        // Finds the edge whose ends differ least in height. That edge p-q stays whole and the two
        // steeper ones, which meet at g, are split, adding detail in height rather than along the
        // horizon. For heights 0, 0 and 0.2, p and q are corners 0 and 1, and g is corner 2.
        const float d01 = std::fabs(v[0].y - v[1].y);
        const float d12 = std::fabs(v[1].y - v[2].y);
        const float d02 = std::fabs(v[0].y - v[2].y);
        int p = 0, q = 2, g = 1;
        if (d01 <= d12 && d01 <= d02)
        {
            p = 0;
            q = 1;
            g = 2;
        }
        else if (d12 <= d02)
        {
            p = 1;
            q = 2;
            g = 0;
        }
        const Vector3f m = Midpoint(v[g], v[p]);
        const Vector3f n = Midpoint(v[g], v[q]);
        // The tip at g is cut off as one triangle, leaving the four-sided piece m, p, q, n.
        Emit(out, v[g], m, n);
        // Cuts that piece along its shorter diagonal, which avoids long thin triangles. Each split
        // therefore yields three triangles in all.
        if (SqrMagnitude(n - v[p]) > SqrMagnitude(m - v[q]))
        {
            Emit(out, m, v[p], v[q]);
            Emit(out, n, m, v[q]);
        }
        else
        {
            Emit(out, n, m, v[p]);
            Emit(out, n, v[p], v[q]);
        }
    }
    triangles.swap(out);
}

// Describes position, colour and texture coordinate interleaved in one stream. Both vertex structs
// share it and differ only in the number of texture coordinate components.
MeshVertexFormat& MakeFormat(int32_t texCoordDimension)
{
    VertexChannelsInfo channels = {};
    channels.channels[0] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
    channels.channels[3] = ChannelInfo{0, 12, kVertexFormatUNorm8, 4};
    channels.channels[4] = ChannelInfo{0, 16, kVertexFormatFloat, static_cast<uint8_t>(texCoordDimension)};
    return *GetMeshVertexFormatManager().GetFormatForUpdate(channels);
}

GfxBuffer* CreateVertexBuffer(GfxDevice& device, const void* data, uint32_t size, uint32_t stride)
{
    GfxBufferDesc desc;
    desc.size = size;
    desc.stride = stride;
    desc.target = kGfxBufferTargetVertex;
    GfxBuffer* buffer = device.CreateBuffer(desc);
    // A null buffer is passed on to the caller, whose next request then tries to create it again.
    if (buffer != nullptr)
        device.InitBuffer(buffer, data);
    return buffer;
}

// Returns null when the material has no shader, no sub-shaders or an active index out of range. A
// non-null result therefore also tells the callers that material.GetShader() can be dereferenced.
ShaderFormSubShader* ActiveSubShader(Material& material)
{
    Shader* shader = material.GetShader();
    ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    if (form == nullptr || form->m_SubShaders.empty())
        return nullptr;
    const int index = shader->GetActiveSubShaderIndex();
    if (index < 0 || index >= static_cast<int>(form->m_SubShaders.size()))
        return nullptr;
    return form->m_SubShaders[index];
}

// Issues one non-indexed triangle draw. channels is the mask that SetPass returned and selects the
// vertex declaration matching the pass.
void DrawVertices(GfxBuffer* buffer, uint32_t stride, MeshVertexFormat& format, uint32_t channels,
                  uint32_t firstVertex, uint32_t vertexCount)
{
    GfxDevice& device = GetGfxDevice();
    VertexStreamSource stream;
    stream.buffer = buffer;
    stream.stride = stride;
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.firstVertex = firstVertex;
    range.vertexCount = vertexCount;
    range.instanceCount = 1;
    device.DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1,
                       format.GetVertexDeclaration(device, channels));
}

// A pass the skybox road never draws.
bool IsSkippedPass(const ShaderFormPass& pass)
{
    return pass.m_Broken;
}

// z maps to the far plane at infinity, so the sky never clips against the camera's far plane.
void ReplaceDepthRow(Matrix4x4f& projection, float nearPlane, float epsilon)
{
    // With the camera looking down -z, clip z is (epsilon - 1) * z + near * (epsilon - 2) and clip
    // w is -z. At z = -near the ratio is -1, and as z goes to minus infinity it approaches 1 -
    // epsilon, just inside the far limit.
    projection.Get(2, 2) = epsilon - 1.0f;
    projection.Get(2, 3) = nearPlane * (epsilon - 2.0f);
    projection.Get(3, 2) = -1.0f;
}
} // namespace

// The caller owns the array and gives it back through FreeSkyboxSphere, which matches the new[]
// here.
void BuildSkyboxSphere(SkyboxSpherePoint*& points, int32_t& count)
{
    // Starts from an octahedron: four triangles around the top point and four around the bottom
    // one.
    const Vector3f U(0, 1, 0), D(0, -1, 0), X(1, 0, 0), NX(-1, 0, 0), Z(0, 0, 1), NZ(0, 0, -1);
    std::vector<Vector3f> triangles = {U, NZ, X, U, X, Z, U, Z, NX, U, NX, NZ,
                                       D, X, NZ, D, Z, X, D, NX, Z, D, NZ, NX};
    // Each pass multiplies the count by four, so 8 triangles become 512, or 1536 vertices.
    for (int pass = 0; pass < 3; ++pass)
        SubdivideUniform(triangles);
    // On a unit sphere, height 0.5 is 30 degrees above the horizon and 0.25 about 14.5. The second
    // pass works on the output of the first, so detail grows in steps toward the horizon.
    SubdivideAdaptive(triangles, 0.5f);
    SubdivideAdaptive(triangles, 0.25f);
    count = static_cast<int32_t>(triangles.size());
    points = new SkyboxSpherePoint[triangles.size()];
    for (size_t i = 0; i < triangles.size(); ++i)
        points[i] = SkyboxSpherePoint{triangles[i].x, triangles[i].y, triangles[i].z};
}

void FreeSkyboxSphere(SkyboxSpherePoint* points)
{
    delete[] points;
}

MeshVertexFormat& GetSkyboxCubeVertexFormat()
{
    // The static reference means the format manager is asked only once.
    static MeshVertexFormat& s_Format = MakeFormat(2);
    return s_Format;
}

MeshVertexFormat& GetSkyboxSphereVertexFormat()
{
    static MeshVertexFormat& s_Format = MakeFormat(3);
    return s_Format;
}

GfxBuffer* GetSkyboxCubeBuffer()
{
    if (s_State.cubeBuffer == nullptr)
    {
        CubeVertex vertices[kCubeVertexCount];
        FillCubeVertices(vertices);
        s_State.cubeBuffer = CreateVertexBuffer(GetGfxDevice(), vertices, sizeof(vertices), sizeof(CubeVertex));
    }
    return s_State.cubeBuffer;
}

GfxBuffer* GetSkyboxSphereBuffer(int32_t& vertexCount)
{
    if (s_State.sphereBuffer == nullptr)
    {
        SkyboxSpherePoint* points = nullptr;
        int32_t count = 0;
        BuildSkyboxSphere(points, count);
        std::vector<SphereVertex> vertices(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            const SkyboxSpherePoint& p = points[i];
            // The position doubles as a three-component texture coordinate, which gives the shader
            // the view direction into the sky.
            vertices[i] = SphereVertex{p.x, p.y, p.z, kWhite, p.x, p.y, p.z};
        }
        FreeSkyboxSphere(points);
        s_State.sphereBuffer = CreateVertexBuffer(GetGfxDevice(), vertices.data(),
                                                  static_cast<uint32_t>(vertices.size() * sizeof(SphereVertex)),
                                                  sizeof(SphereVertex));
        // The count stays 0 if creation failed, so a caller never sees vertices without a buffer,
        // and the next call builds the sphere again.
        s_State.sphereVertexCount = s_State.sphereBuffer != nullptr ? count : 0;
    }
    vertexCount = s_State.sphereVertexCount;
    return s_State.sphereBuffer;
}

void ReleaseSkyboxBuffers()
{
    // The device may already be gone, in which case there is nothing to delete through. The state
    // is cleared either way, so a later request builds new buffers instead of using stale
    // pointers.
    if (GfxDevice* device = GetUncheckedGfxDevice())
    {
        if (s_State.cubeBuffer != nullptr)
            device->DeleteBuffer(s_State.cubeBuffer);
        if (s_State.sphereBuffer != nullptr)
            device->DeleteBuffer(s_State.sphereBuffer);
    }
    s_State = SkyboxState();
}

void DrawSkyboxCubeFace(Material& material, int32_t face)
{
    GfxBuffer* buffer = GetSkyboxCubeBuffer();
    ShaderFormSubShader* subShader = ActiveSubShader(material);
    // These checks must come before m_Passes[face] and material.GetShader() are used below.
    if (buffer == nullptr || subShader == nullptr || face < 0 || face >= static_cast<int32_t>(subShader->m_Passes.size()))
        return;
    if (IsSkippedPass(*subShader->m_Passes[face]))
        return;
    const uint32_t channels =
        material.SetPass(face, GetDefaultPassContext(), material.GetShader()->GetActiveSubShaderIndex(), 0);
    // SetPass reports failure with all bits set; drawing then would use a pass that was not
    // applied.
    if (channels == static_cast<uint32_t>(-1))
        return;
    // face selects the pass and also the vertices: face 2 draws the six that start at vertex 12.
    DrawVertices(buffer, sizeof(CubeVertex), GetSkyboxCubeVertexFormat(), channels, static_cast<uint32_t>(6 * face), 6);
}

void DrawSkyboxSphere(Material& material)
{
    int32_t vertexCount = 0;
    GfxBuffer* buffer = GetSkyboxSphereBuffer(vertexCount);
    ShaderFormSubShader* subShader = ActiveSubShader(material);
    if (buffer == nullptr || subShader == nullptr)
        return;
    const int subShaderIndex = material.GetShader()->GetActiveSubShaderIndex();
    for (size_t i = 0; i < subShader->m_Passes.size(); ++i)
    {
        const ShaderFormPass& pass = *subShader->m_Passes[i];
        // Passes of other types are left out, as the sky is drawn once and not per light or into
        // shadow maps.
        const bool drawable =
            pass.m_PassType == kPassAlways || pass.m_PassType == kPassVertex || pass.m_PassType == kPassForwardBase;
        if (!drawable || IsSkippedPass(pass))
            continue;
        const uint32_t channels = material.SetPass(static_cast<int>(i), GetDefaultPassContext(), subShaderIndex, 0);
        if (channels == static_cast<uint32_t>(-1))
            continue;
        DrawVertices(buffer, sizeof(SphereVertex), GetSkyboxSphereVertexFormat(), channels, 0,
                     static_cast<uint32_t>(vertexCount));
    }
}

void SetupSkyboxSun(Camera& camera, GfxDevice& device)
{
    const CameraRenderingHooks& hooks = GetCameraRenderingHooks();
    // A missing hook counts as no sun, which leaves a black colour and the default direction.
    Light* sun = hooks.getSun != nullptr ? hooks.getSun(camera.GetSceneCullingMask()) : nullptr;
    ColorRGBAf color(0.0f, 0.0f, 0.0f, 0.0f);
    Vector3f direction(0.0f, 0.0f, -1.0f);
    if (sun != nullptr)
    {
        // Lights shine along their local +Z, so the transformed -Z points back toward the sun.
        if (Transform* transform = sun->GetGameObject().QueryComponent<Transform>())
            direction = transform->GetLocalToWorldMatrix().MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f));
        // While a reflection probe renders, the sun colour stays black but the direction is still
        // published, so the sky keeps its shading without the sun itself being captured.
        const bool probe = hooks.isRenderingReflectionProbe != nullptr && hooks.isRenderingReflectionProbe();
        if (!probe)
            color = sun->GetLightData().m_FinalColor;
    }
    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    builtins.GetVector(kShaderVecMainLightColor) = Vector4f(color.r, color.g, color.b, color.a);
    // w = 0 marks a direction rather than a position.
    builtins.GetVector(kShaderVecWorldSpaceLightPos0) = Vector4f(direction.x, direction.y, direction.z, 0.0f);
    // The sky is lit by neither the vertex lights nor the light probe of whatever object drew last.
    for (int32_t i = 0; i < kSkyboxVertexLightSlots; ++i)
    {
        // Slots are addressed by adding i to the first enumerator, so the enumerators of a group
        // must stay consecutive.
        builtins.GetVector(static_cast<BuiltinShaderVector>(kShaderVecLightColor0 + i)) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        builtins.GetVector(static_cast<BuiltinShaderVector>(kShaderVecLightPosition0 + i)) =
            Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
    }
    builtins.GetVector(kShaderVecVertexLightParams) = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
    for (int32_t i = 0; i < kSkyboxProbeVectorCount; ++i)
        builtins.GetVector(static_cast<BuiltinShaderVector>(kShaderVecSHAr + i)) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    // The vectors were written in place through references, so the change has to be flagged
    // separately.
    builtins.dirty = true;
    static const int s_ProbeKeyword = GetShaderKeywordIndex("LIGHTPROBE_SH");
    // Must happen before SetPass, which receives this same context and its keywords.
    GetDefaultPassContext().keywords.Disable(s_ProbeKeyword);
}

void DrawSkybox(Material* material, Camera& camera)
{
    // Leaves before any device state is touched, so there is nothing to restore.
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();

    const Vector3f position = camera.GetCameraToWorldMatrix().GetPosition();
    // The unit shapes are blown up to ten times the far distance: far 1000 gives a radius of
    // 10000. The replaced depth row is what keeps that from being clipped.
    const float scale = camera.GetProjectionFar() * 10.0f;
    Matrix4x4f world;
    world.SetScale(Vector3f(scale, scale, scale));
    world[12] = position.x;
    world[13] = position.y;
    world[14] = position.z;
    // A hundredth of the camera's near distance, for example 0.003 instead of 0.3, keeps the near
    // plane well away from the sky geometry.
    const float nearPlane = camera.GetProjectionNear() * 0.01f;
    const float epsilon = 1e-6f;
    Matrix4x4f projection;
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        camera.CalculateProjectionMatrix(projection, nearPlane, camera.GetProjectionFar(), camera.GetFov(),
                                         camera.GetAspect());
    // Applies to both kinds of camera and has to follow the choice above, which would otherwise
    // overwrite it.
    ReplaceDepthRow(projection, nearPlane, epsilon);
    device.SetProjectionMatrix(projection);
    device.UpdateViewProjectionMatrix();
    device.SetWorldMatrix(world);

    SetupSkyboxSun(camera, device);
    // Exactly six passes select the cube; any other count is drawn as a sphere.
    if (material->GetPassCount() == 6)
    {
        for (int32_t face = 0; face < 6; ++face)
            DrawSkyboxCubeFace(*material, face);
    }
    else
    {
        DrawSkyboxSphere(*material);
    }
    // The frame's own matrices go back for whatever is drawn after the sky.
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
