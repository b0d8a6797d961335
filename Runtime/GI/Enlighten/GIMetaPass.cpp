/*
 * Draws the Meta passes of mesh renderers into a temporary target laid out as a lightmap, and
 * reads back albedo or emission for the GI runtime. RenderAlbedo and RenderEmission both go
 * through Render, which captures with RenderToImage and then copies the texels out or hands them
 * to post-processing. RenderToImage sets up the device and calls RenderAlbedoEmission twice, once
 * filled and once as wireframe. The draws take their controls from the default pass context's
 * properties, which RenderAlbedoEmission sets at its start and partly clears at its end.
 */
#include "Runtime/GI/Enlighten/GIMetaPass.h"
#include <cstring>
#include <utility>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GI/Enlighten/GIAlbedoUpdates.h"
#include "Runtime/GI/Enlighten/GIDebugViews.h"
#include "Runtime/GI/Enlighten/GIMetaPostProcess.h"
#include "Runtime/GI/Enlighten/GITemporaryImage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
constexpr uint32_t kClearColorDepthStencil = 7;
constexpr int32_t kRenderTextureARGB32 = 0;
constexpr int32_t kRenderTextureARGBHalf = 2;
constexpr int32_t kReadWriteLinear = 1;
constexpr int32_t kReadWriteSRGB = 2;
constexpr float kMaxOutputValue = 0.97f;
// What SetPass returns when a pass could not be set up; other values are the channels to draw
// with.
constexpr uint32_t kPassFailed = 0xFFFFFFFFu;

const FastPropertyName& VertexControlName()
{
    // Built on first use rather than during static initialisation, and shared by the set-up and
    // the reset of the control.
    static const FastPropertyName name("vuruz_MetaVertexControl");
    return name;
}
const FastPropertyName& FragmentControlName()
{
    static const FastPropertyName name("vuruz_MetaFragmentControl");
    return name;
}

float AlbedoBoost()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const float boost = settings != nullptr ? settings->GetSharedData().m_GISettings.m_AlbedoBoost : 1.0f;
    // A boost of 0 counts as 1, because SetGlobalValues divides by the result; a boost of 2 is
    // passed on as 0.5.
    return boost != 0.0f ? boost : 1.0f;
}

void SetGlobalValues(int32_t metaFlags, bool emission)
{
    static const FastPropertyName kOneOverOutputBoost("vuruz_OneOverOutputBoost");
    static const FastPropertyName kMaxOutput("vuruz_MaxOutputValue");
    static const FastPropertyName kUseLinearSpace("vuruz_UseLinearSpace");
    ShaderPropertySheet& globals = GetDefaultPassContext().GetProperties();
    globals.SetVector(VertexControlName(),
                      (metaFlags & kGIMetaOtherVertexControl) != 0 ? Vector4f(1, 0, 0, 0) : Vector4f(0, 1, 0, 0), 0);
    // An albedo capture shows albedo even without the flag, while an emission capture needs it.
    // Flags of 0 without emission give (1, 0, 0, 0); only the realtime emission flag with emission
    // on gives (0, 1, 0, 0).
    const bool albedo = (metaFlags & kGIMetaAlbedo) != 0 || !emission;
    const bool emissive = (metaFlags & (kGIMetaEmissionBaked | kGIMetaEmissionRealtime)) != 0;
    globals.SetVector(FragmentControlName(), Vector4f(albedo ? 1.0f : 0.0f, emissive ? 1.0f : 0.0f, 0, 0), 0);
    globals.SetFloat(kOneOverOutputBoost, 0, 1.0f / AlbedoBoost());
    globals.SetFloat(kMaxOutput, 0, kMaxOutputValue);
    globals.SetFloat(kUseLinearSpace, 0, GetActiveColorSpace() == 1 ? 1.0f : 0.0f);
}

// "Standard" with its Meta pass, made once; the error shader stands in when "Standard" is missing.
Material* StandardMaterial()
{
    // The instance ID is kept instead of a pointer, so a material that has since been destroyed is
    // no longer found and a new one is made. The ID is 0 after a failed creation, and the next
    // call tries again.
    static int32_t s_MaterialID = 0;
    if (Material* cached = dynamic_cast<Material*>(InstanceIDToObject(s_MaterialID)))
        return cached;
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapper())
        shader = dynamic_cast<Shader*>(mapper->FindShader(core::string("Standard")));
    if (shader == nullptr)
        shader = Shader::GetDefault();
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, 61);
    s_MaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Picks the same subshader that FindMetaPass searches, so the pass index found there fits the one
// given to SetPass. Without a material or shader it is 0.
int32_t SubShaderOf(const Material* material)
{
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    return shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
}

// Which materials an emission capture draws: bit 2 of the lightmap flags keeps a material out of both.
bool DrawsEmission(int32_t metaFlags, uint32_t lightmapFlags)
{
    // Flags of 1 draw only in a baked capture, 2 only in a realtime one and 3 in both; 5 masks to
    // 5 and 6 masks to 6, so neither is drawn.
    return ((metaFlags & kGIMetaEmissionBaked) != 0 && (lightmapFlags & 5) == 1) ||
           ((metaFlags & kGIMetaEmissionRealtime) != 0 && (lightmapFlags & 6) == 2);
}

// What one entry needs for its draws. The meshes, materials and name are borrowed from the scene
// and used only while that entry is drawn; the int paired with a material is its submesh.
struct Drawable
{
    Matrix4x4f world;
    Mesh* mesh = nullptr;
    Mesh* additional = nullptr;
    std::vector<std::pair<Material*, int32_t>> materials;
    const char* name = "N/A";
};

// True means only that the object is a mesh renderer: its mesh may still be null and its material
// list empty, which RenderAlbedoEmission checks.
bool CollectMeshRenderer(int32_t instanceID, Drawable& drawable)
{
    Object* object = InstanceIDToObject(instanceID);
    // Exactly a mesh renderer: skinned and other derived renderers draw their own way.
    if (object == nullptr || object->GetType() != MeshRenderer::GetStaticType())
        return false;
    MeshRenderer& renderer = static_cast<MeshRenderer&>(*object);
    drawable.world = renderer.GetTransformInfo().worldMatrix;
    drawable.mesh = renderer.GetCachedMesh();
    drawable.additional = renderer.GetCachedAdditionalMesh();
    if (GameObject* gameObject = renderer.GetGameObjectPtr())
        drawable.name = gameObject->GetName();
    // Null materials are kept, so that DrawMaterial can draw their submesh with the fallback.
    for (int32_t i = 0; i < renderer.GetMaterialCount(); ++i)
        drawable.materials.emplace_back(renderer.GetMaterialSlot(i), GIMetaPass::SubMeshOfSlot(renderer, i));
    return true;
}

// Draws one submesh with the material's own Meta pass, or with the fallback's when it has none. A
// material that cannot be drawn is reported and skipped, and the object's other slots still get
// their turn.
void DrawMaterial(GfxDevice& device, const Drawable& drawable, Material* material, int32_t subMesh, int32_t metaFlags,
                  bool emission, Material* fallback, int32_t fallbackPass)
{
    Material* used = material;
    int32_t pass = GIMetaPass::FindMetaPass(material);
    if (pass < 0)
    {
        used = fallback;
        pass = fallbackPass;
    }
    if (used == nullptr || pass < 0)
    {
        PrintfConsole("GI: material '%s' does not have Meta pass, and could not find default material. Object '%s' "
                      "will not be affecting GI.\n",
                      material != nullptr ? material->GetName() : "N/A", drawable.name);
        return;
    }
    // The flags come from the slot's own material even when the fallback draws it. A null material
    // has flags 0 and so is left out of emission captures.
    if (emission && !DrawsEmission(metaFlags, material != nullptr ? material->GetLightmapFlags() : 0))
        return;
    const uint32_t channels = used->SetPass(pass, GetDefaultPassContext(), SubShaderOf(used), 0);
    if (channels == kPassFailed)
    {
        ErrorString(Format("GI: Setting up material '%s' failed. Does your shader have compilation errors? Object '%s' "
                           "will not be affecting GI.",
                           used->GetName(), drawable.name)
                        .c_str());
        return;
    }
    device.SetWorldMatrix(drawable.world);
    DrawMeshSubmeshWithChannels(channels, *drawable.mesh, subMesh, drawable.additional);
}

// Captures into a temporary image and writes the output only after the capture succeeded. Without
// post-processing the caller's output must hold the full width * height texels, at 8 bytes each
// when an emission flag is set and 4 otherwise: 64 x 64 takes 32768 or 16384 bytes.
bool Render(bool emission, int32_t width, int32_t height, const GIMetaPassEntry* entries, size_t entryCount,
            void* output, int32_t downsampleCount, int32_t dilationPasses, int32_t metaFlags, bool postProcess,
            const GIChartMap* chartMap)
{
    if (output == nullptr || width <= 0 || height <= 0)
        return false;
    const bool half = (metaFlags & (kGIMetaEmissionBaked | kGIMetaEmissionRealtime)) != 0;
    const int32_t bytesPerTexel = half ? 8 : 4;
    GITemporaryImage capture(width, height, half ? kTexFormatRGBAHalf : kTexFormatARGB32, bytesPerTexel);
    // The null test comes first, so nothing is rendered when the image got no memory. Only albedo
    // asks for the reordering of its bytes.
    if (capture.pixels == nullptr ||
        !GIMetaPass::RenderToImage(emission, entries, entryCount, metaFlags, capture.image, !emission))
        return false;
    // The raw capture is copied as it is; the downsample count, dilation passes and chart map have
    // no effect on this path.
    if (!postProcess)
    {
        std::memcpy(output, capture.pixels, size_t(width) * size_t(height) * size_t(bytesPerTexel));
        return true;
    }
    if (half)
        return PostProcessEmission(reinterpret_cast<const uint16_t*>(capture.pixels), width, height, downsampleCount,
                                   dilationPasses, static_cast<uint16_t*>(output), chartMap);
    return PostProcessAlbedo(capture.pixels, width, height, downsampleCount, dilationPasses,
                             static_cast<uint8_t*>(output), chartMap);
}
} // namespace

int32_t GIMetaPass::SubMeshOfSlot(const BaseRenderer& renderer, int32_t slot)
{
    // Materials past a static batch's range draw its last submesh.
    const int32_t batched = renderer.staticBatchSubMeshCount;
    // For a batch that starts at submesh 4 and has 2 submeshes, slots 0, 1 and 2 give 4, 5 and 5.
    // With a count of 0 the slot is simply added to the first submesh.
    return renderer.staticBatchFirstSubMesh + (batched == 0 || slot < batched ? slot : batched - 1);
}

// Index of the last Meta pass in the shader's active subshader, or -1 when the material, shader,
// subshader or pass is missing.
int32_t GIMetaPass::FindMetaPass(const Material* material)
{
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    if (form == nullptr)
        return -1;
    const int32_t active = shader->GetActiveSubShaderIndex();
    if (active < 0 || size_t(active) >= form->m_SubShaders.size() || form->m_SubShaders[size_t(active)] == nullptr)
        return -1;
    const std::vector<ShaderFormPass*>& passes = form->m_SubShaders[size_t(active)]->m_Passes;
    // The index is unsigned, so it is tested before it is decremented: three passes are visited as
    // 2, 1, 0, and an empty list ends at once.
    for (size_t i = passes.size(); i-- > 0;)
        if (passes[i] != nullptr && passes[i]->m_PassType == kPassMeta)
            return int32_t(i);
    return -1;
}

// Draws into whatever target and matrices are current, so RenderToImage has to set them first. The
// fallback and its pass are looked up once for the whole list.
void GIMetaPass::RenderAlbedoEmission(int32_t metaFlags, const GIMetaPassEntry* entries, size_t entryCount,
                                      bool emission)
{
    GfxDevice& device = GetGfxDevice();
    // No render pipeline here offers a default material: "Standard" is the fallback.
    Material* fallback = StandardMaterial();
    const int32_t fallbackPass = FindMetaPass(fallback);
    SetGlobalValues(metaFlags, emission);
    for (size_t e = 0; e < entryCount; ++e)
    {
        // Made anew for each entry, because CollectMeshRenderer appends to the material list and
        // would otherwise carry over the slots of the previous object.
        Drawable drawable;
        drawable.world.SetIdentity();
        // Terrains need the terrain module's interface, which nothing registers here.
        if (!CollectMeshRenderer(entries[e].instanceID, drawable) || drawable.mesh == nullptr ||
            drawable.materials.empty())
            continue;
        // Places the whole object in the lightmap, so it is set once for the entry and before its
        // slots are drawn.
        SetLightmapScaleOffset(entries[e].lightmapST);
        for (const std::pair<Material*, int32_t>& slot : drawable.materials)
            DrawMaterial(device, drawable, slot.first, slot.second, metaFlags, emission, fallback, fallbackPass);
    }
    // The default context is shared with other drawing, so the two controls are switched off again
    // here. The boost, maximum and colour space values stay as they were set.
    ShaderPropertySheet& globals = GetDefaultPassContext().GetProperties();
    globals.SetVector(VertexControlName(), Vector4f(0, 0, 0, 0), 0);
    globals.SetVector(FragmentControlName(), Vector4f(0, 0, 0, 0), 0);
}

// Renders the entries at the image's size and reads the result into it. The device state changed
// on the way is put back even when the readback fails. The swizzle works on 4-byte texels only.
bool GIMetaPass::RenderToImage(bool emission, const GIMetaPassEntry* entries, size_t entryCount, int32_t metaFlags,
                               ImageReference& image, bool swizzle)
{
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    RenderBufferManager& buffers = GetRenderBufferManager();
    RenderTexture* target =
        buffers.GetTempBuffer(width, height, 0, emission ? kRenderTextureARGBHalf : kRenderTextureARGB32,
                              emission ? kReadWriteLinear : kReadWriteSRGB, 0, 1, 0);
    if (target == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    // The call may come from inside a frame or outside one; only a frame begun here is ended here.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    const bool savedSRGBWrite = device.GetSRGBWrite();
    // Albedo is written sRGB-encoded to its 8-bit target, emission as linear values to the
    // half-float one.
    device.SetSRGBWrite(!emission);
    RenderTexture::SetActive(target, 0, -1, 0);
    // Texels that no triangle covers keep alpha 0 in an albedo capture and alpha 1 in an emission
    // capture.
    device.Clear(kClearColorDepthStencil, emission ? ColorRGBAf(0, 0, 0, 1) : ColorRGBAf(0, 0, 0, 0), 1.0f, 0);

    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    const bool savedInvert = device.GetInvertProjectionMatrix();
    device.SetInvertProjectionMatrix(false);
    Matrix4x4f matrix;
    // Maps 0 to 1 on both axes onto the full target, so with identity view and world a position of
    // (0.5, 0.5) lands in the middle: x = 128 in a target 256 wide.
    matrix.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
    device.SetProjectionMatrix(matrix);
    matrix.SetIdentity();
    device.SetViewMatrix(matrix);
    device.SetWorldMatrix(matrix);

    RenderAlbedoEmission(metaFlags, entries, entryCount, emission);
    // The wireframe draw covers triangles too thin to hold a pixel centre.
    const bool savedWireframe = device.GetWireframe();
    device.SetWireframe(true);
    // A complete second call, because the first one has cleared the two Meta controls at its end.
    RenderAlbedoEmission(metaFlags, entries, entryCount, emission);
    device.SetWireframe(savedWireframe);

    // Has to come while the target is still active. The result is kept rather than returned at
    // once, so the restoring below runs in either case.
    const bool read = device.ReadbackImage(image, 0, 0, width, height, 0, 0);

    device.SetSRGBWrite(savedSRGBWrite);
    device.SetInvertProjectionMatrix(savedInvert);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    // The target is detached before it goes back to the pool, where another user may pick it up.
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    buffers.ReleaseTempBuffer(target);
    if (beganFrame)
        device.EndFrame();
    if (read && swizzle)
    {
        // A, R, G, B texels become R, G, B, A.
        for (int32_t y = 0; y < height; ++y)
        {
            uint8_t* texel = image.GetRowPtr(y);
            for (int32_t x = 0; x < width; ++x, texel += 4)
            {
                const uint8_t alpha = texel[0];
                // Alpha is saved first because the move overwrites byte 0, and the ranges overlap,
                // which memmove allows and memcpy does not. Bytes 255, 10, 20, 30 become 10, 20,
                // 30, 255.
                std::memmove(texel, texel + 1, 3);
                texel[3] = alpha;
            }
        }
    }
    return read;
}

bool GIMetaPass::RenderAlbedo(int32_t width, int32_t height, const GIMetaPassEntry* entries, size_t entryCount,
                              void* output, int32_t downsampleCount, int32_t dilationPasses, int32_t metaFlags,
                              bool postProcess, const GIChartMap* chartMap)
{
    // IsGfxDevice is asked first, so that GetGfxDevice is reached only when there is a device; the
    // null renderer cannot draw and is refused too.
    if (!IsGfxDevice() || GetGfxDevice().GetRenderer() == kGfxRendererNone)
    {
        ErrorString("Error: Global Illumination requires a graphics device to render albedo.");
        return false;
    }
    return Render(false, width, height, entries, entryCount, output, downsampleCount, dilationPasses, metaFlags,
                  postProcess, chartMap);
}

bool GIMetaPass::RenderEmission(int32_t width, int32_t height, const GIMetaPassEntry* entries, size_t entryCount,
                                void* output, int32_t downsampleCount, int32_t dilationPasses, int32_t metaFlags,
                                bool postProcess, const GIChartMap* chartMap)
{
    // Passing true selects the linear half-float target, the material filter by lightmap flags and
    // a readback without swizzle.
    return Render(true, width, height, entries, entryCount, output, downsampleCount, dilationPasses, metaFlags,
                  postProcess, chartMap);
}

void InstallGIMetaPassCaptures()
{
    // Starts from the services already installed, so that only the two capture functions are
    // replaced and the others stay.
    GIAlbedoServices services = GetGIAlbedoServices();
    services.renderAlbedo = &GIMetaPass::RenderAlbedo;
    services.renderEmission = &GIMetaPass::RenderEmission;
    SetGIAlbedoServices(services);
}
