/*
 * Runs a recorded command buffer against the graphics device. Prepare resolves the buffer's
 * instance IDs into a CommandBufferState, Execute walks the byte stream and hands each payload to
 * RunCommand, and Destroy gives back what the state still owns. Renderer and mesh draws don't look
 * up their objects again: they index the nodes and materials resolved beforehand, and draw through
 * ForEachAppliedPass. RunFlags notes whether targets or scissor changed, so that RestoreState
 * touches them only then. The pass context belongs to the caller, so global properties and
 * keywords set by commands outlast the run.
 */
#include "Runtime/Camera/CommandBufferExecution.h"
#include "Runtime/Camera/CommandBufferResourceCommands.h"
#include "Runtime/Camera/CommandBufferState.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/DrawProcedural.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Transform/TransformType.h"
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Camera/TargetSurfaceSetup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHelpers.h"
#include "Runtime/GfxDevice/InstancedDrawLoops.h"
#include "Runtime/GfxDevice/InstancedPropertySetters.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/GfxDevice/InstancingProperties.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
// Copies the bytes out instead of casting the pointer, so neither alignment nor aliasing rules
// matter; T must be trivially copyable. The payload must hold at least sizeof(T) bytes, which
// Execute checks against the command's layout before a command runs.
template <typename T>
T ReadPayload(const uint8_t* payload)
{
    T value;
    std::memcpy(&value, payload, sizeof(T));
    return value;
}

// The cleanup hook of the mesh nodes made in PrepareNodes. It passes the queue's node array on to
// the shared mesh-node callbacks, so these nodes are torn down like other mesh nodes.
void ReleaseMeshNode(RenderNodeQueue& queue, uint32_t index)
{
    GetMeshNodeCallbacks().cleanup(queue.GetNodes(), index);
}

// All zero is a usable empty node: a null drawNode is tested before it is called, and a static
// batch count of 0 turns the sub-mesh clamp off. A slot whose request fails stays like this in the
// queue.
void ClearNode(RenderNode& node)
{
    std::memset(&node, 0, sizeof(node));
}

// Each request becomes a node of the caller's queue: a renderer adds its own; a mesh gets a node that
// draws it through its captured draw data.
void PrepareNodes(CommandBufferState& state, RenderingCommandBuffer& buffer)
{
    const dynamic_array<NodeRequest>& requests = buffer.GetNodeRequests();
    // Leaves nodeIndices empty, for which RequestNode answers -1, so the draws that depend on a
    // request are skipped rather than failing.
    if (requests.empty() || state.nodeQueue == nullptr)
        return;
    RenderNodeQueue& queue = *state.nodeQueue;
    PageAllocatorCursor pages(queue.GetPages());
    // New nodes go after those the caller's queue already holds. With 10 nodes present and 3
    // requests, base is 10 and the requests own slots 10 to 12.
    const uint32_t base = queue.GetNodeCount();
    queue.ResizeNodes(base + static_cast<uint32_t>(requests.size()));
    state.nodeIndices.resize_uninitialized(requests.size());
    for (size_t i = 0; i < requests.size(); ++i)
    {
        const NodeRequest& request = requests[i];
        const uint32_t index = base + static_cast<uint32_t>(i);
        ClearNode(queue.GetNodes()[index]);
        // An ID of 0 means none was recorded. An object that is gone, or is of another type, also
        // ends as null through the cast, and its request then yields no node.
        BaseRenderer* renderer =
            request.rendererID != 0 ? dynamic_cast<BaseRenderer*>(InstanceIDToObject(request.rendererID)) : nullptr;
        Mesh* mesh = request.meshID != 0 ? dynamic_cast<Mesh*>(InstanceIDToObject(request.meshID)) : nullptr;
        // The node itself doesn't keep this material; it is checked here so that no node is built
        // for a draw GetDrawMaterial would refuse anyway.
        const bool hasMaterial = request.materialIndex >= 0 &&
                                 static_cast<size_t>(request.materialIndex) < state.materials.size() &&
                                 state.materials[request.materialIndex] != nullptr;
        // Stays -1 unless a node is really made; RequestNode passes that on and the draw is
        // dropped.
        int32_t result = -1;
        if (renderer != nullptr && hasMaterial)
        {
            // Brings the renderer up to date first, because the node added next is filled from it
            // and then used for the whole run.
            renderer->UpdateSceneState();
            RenderNodeAddRequest add = {0.0f, index, &pages, nullptr};
            // The index the renderer returns is kept, not the slot that was offered, so a failure
            // it reports as a negative value reaches the draw.
            result = renderer->AddAsRenderNode(queue, add);
        }
        else if (mesh != nullptr && hasMaterial)
        {
            Material& material = *state.materials[request.materialIndex];
            // Bit 0 of the flags marks a request from an instanced draw. The message is tied to
            // the material's instance ID, so two materials with this problem are told apart in the
            // log.
            if ((request.flags & 1) != 0 && !material.GetEnableInstancingVariants())
            {
                PostLogRecordOnce(Format("CommandBuffer: material '%s' cannot be used with DrawMeshInstanced because "
                                         "it doesn't enable instancing.",
                                         material.GetName())
                                      .c_str(),
                                  kLogModeError, material.GetInstanceID());
            }
            else if (void* memory = pages.Allocate(sizeof(MeshRenderingData)))
            {
                // Built in place in the queue's page memory, so it must never be deleted on its
                // own. It lives as long as the queue's pages, and is torn down through the cleanup
                // hook set below.
                MeshRenderingData* data = new (memory) MeshRenderingData();
                data->Init(*mesh, nullptr, nullptr, nullptr);
                RenderNode& node = queue.GetNodes()[index];
                node.customData = data;
                node.cleanup = &ReleaseMeshNode;
                result = static_cast<int32_t>(index);
            }
        }
        // Stored under the request's position, since commands carry the request index and not the
        // node index.
        state.nodeIndices[i] = result;
    }
}

// Fills arrays that run parallel to the buffer's ID lists, so an index recorded in the stream can
// be used on them directly. Entries that can't be resolved are kept as null, because leaving one
// out would shift all the indices after it.
void Prepare(CommandBufferState& state, RenderingCommandBuffer& buffer, dynamic_array<TempRTPair>* shared,
             RenderTexture* cameraTargetOverride)
{
    state.buffer = &buffer;
    const dynamic_array<int32_t>& ids = buffer.GetRenderTargetIDs();
    state.targets.reserve(ids.size());
    for (int32_t id : ids)
        state.targets.push_back(DereferenceRenderTexture(id));
    for (int32_t id : buffer.GetTextureIDs())
        state.textures.push_back(id != 0 ? dynamic_cast<Texture*>(InstanceIDToObject(id)) : nullptr);
    for (int32_t id : buffer.GetMaterialIDs())
    {
        Material* material = id != 0 ? dynamic_cast<Material*>(InstanceIDToObject(id)) : nullptr;
        Shader* shader = material != nullptr ? material->GetShader() : nullptr;
        // A material without a shader borrows the default one if it is loaded. If it isn't, the
        // shader entry stays null and GetDrawMaterial turns the draw away.
        if (material != nullptr && shader == nullptr)
            shader = Shader::GetDefaultIfLoaded();
        state.materials.push_back(material);
        state.shaders.push_back(shader);
        // The pointer carries a reference that Destroy releases, so the keywords and properties
        // stay alive for the whole run.
        state.materialData.push_back(material != nullptr ? material->GetSharedMaterialData() : nullptr);
    }
    // With a shared list, temporaries acquired here outlive this buffer and can be found by the
    // next one using the same list; without one they go into the state's own list and end with the
    // run.
    state.temporaries = shared != nullptr ? shared : &state.ownTemporaries;
    // The camera's built-in targets are read once, before the first command; a camera target that
    // changes during the run isn't seen by later commands. With no current camera this loop sets
    // none of them.
    if (RenderManager* manager = GetRenderManagerPtr())
        if (Camera* camera = manager->GetCurrentCamera())
            for (int32_t type = CommandBufferState::kBuiltinCameraTarget;
                 type < CommandBufferState::kBuiltinTargetCount; ++type)
                state.builtinTargets[type] = dynamic_cast<RenderTexture*>(camera->GetRenderTarget(type));
    // Comes after the loop so that the caller's texture wins over the camera's own target.
    if (cameraTargetOverride != nullptr)
        state.builtinTargets[CommandBufferState::kBuiltinCameraTarget] = cameraTargetOverride;
    // Must follow the material loop: PrepareNodes checks each request's material in
    // state.materials.
    PrepareNodes(state, buffer);
    state.setUp = true;
}

// Gives back what Prepare and the commands took. Temporaries in a shared list are left alone,
// since that list belongs to the caller; what is released here was acquired during the run and
// never released by a command.
void Destroy(CommandBufferState& state)
{
    for (const TempRTPair& pair : state.ownTemporaries)
        if (pair.texture != nullptr)
            GetRenderBufferManager().ReleaseTempBuffer(pair.texture);
    state.ownTemporaries.clear();
    // It may point at the list just emptied, so it is cleared to keep the state from being used
    // again by mistake.
    state.temporaries = nullptr;
    // One release for each non-null entry, matching the one fetch per material in Prepare; a
    // material listed twice is released twice.
    for (SharedMaterialData* data : state.materialData)
        if (data != nullptr)
            data->Release();
    state.materialData.clear();
}

// The device state a run may change and puts back.
struct SavedExecutionState
{
    float depthBias = 0.0f;
    float slopeBias = 0.0f;
    bool scissorEnabled = false;
    GfxRectInt scissor;
    Matrix4x4f view, world, projection;
    TargetSurfaceSetup targets;
    RenderTexture* colorTexture = nullptr;
    // The device does not answer its active face; targets come back without one.
    int32_t cubeFace = -1;
    bool stencilEnabled = true;
};

// Reads everything RestoreState may need before the first command runs. It is done even if the
// caller asks to keep the new state, as the choice is made only at the end.
void SaveState(GfxDevice& device, ShaderPassContext& context, SavedExecutionState& saved)
{
    device.GetGlobalDepthBias(saved.depthBias, saved.slopeBias);
    saved.scissorEnabled = device.IsScissorEnabled();
    saved.scissor = device.GetScissorRect();
    saved.view = device.GetViewMatrix();
    saved.world = device.GetWorldMatrix();
    saved.projection = device.GetProjectionMatrix();
    // Clamped to 0..8 before it bounds the loop over the colour array: a count of -1 becomes 0 and
    // saves no colour surface.
    const int32_t count = device.GetActiveRenderTargetCount();
    saved.targets.colorCount = static_cast<uint32_t>(count < 0 ? 0 : count > 8 ? 8 : count);
    for (uint32_t i = 0; i < saved.targets.colorCount; ++i)
        saved.targets.color[i] = device.GetActiveRenderColorSurface(static_cast<int32_t>(i));
    saved.targets.depth = device.GetActiveRenderDepthSurface();
    // The device knows surfaces, not textures, while SetActiveTargets takes both, so the owner is
    // looked up from the first colour surface. With no colour target it is null.
    saved.colorTexture = saved.targets.colorCount > 0 ? RenderTexture::FindBySurface(saved.targets.color[0]) : nullptr;
    saved.stencilEnabled = context.stencilEnabled;
}

// Only "don't care" requests override what the set-up asks for itself.
void OverrideDontCareActions(uint8_t load, uint8_t store, uint8_t& setupLoad, uint8_t& setupStore)
{
    // A request to load or store changes nothing here: if the set-up already says "don't care", it
    // stays so. Commands can therefore drop contents but can't force them to be kept.
    if (load == kSurfaceLoadActionDontCare)
        setupLoad = kSurfaceLoadActionDontCare;
    if (store == kSurfaceStoreActionDontCare)
        setupStore = kSurfaceStoreActionDontCare;
}

// The surfaces of a target a command names: created on demand, the back buffer's for none.
RenderSurfaceBase* ColorSurfaceOf(GfxDevice& device, RenderTexture*& texture)
{
    // The reference is rewritten on purpose: the caller afterwards holds the created texture, or
    // null, and ExecuteSetRenderTargets passes that same pointer on as the active colour texture.
    if (texture != nullptr)
        texture = RenderTexture::GetCreated(texture);
    return texture != nullptr ? texture->GetColorSurface() : device.GetBackBufferColorSurface();
}

RenderSurfaceBase* DepthSurfaceOf(GfxDevice& device, RenderTexture*& texture)
{
    if (texture != nullptr)
        texture = RenderTexture::GetCreated(texture);
    return texture != nullptr ? texture->GetDepthSurface() : device.GetBackBufferDepthSurface();
}

// The viewport follows the new targets, as it does for every target activation.
void ActivateTargets(TargetSurfaceSetup& setup, RenderTexture* colorTexture)
{
    // Adjusts the load and store actions in the set-up, so it has to come after the command's
    // overrides and before the set-up is handed over.
    ApplyMemorylessActions(setup);
    RenderTexture::SetActiveTargets(setup, colorTexture, 0);
}

bool ExecuteSetRenderTarget(CommandBufferState& state, const SetRenderTargetCommand& command)
{
    RenderTexture* texture = state.TargetAt(command.targetIndex);
    // The check works on the texture by reference, so the pointer may be a different one
    // afterwards. On failure nothing is bound, and the false result keeps the targets from being
    // restored needlessly.
    if (!GetAndCheckRT(state, command.identifier, "SetRenderTarget", texture))
        return false;
    TargetSurfaceSetup setup;
    // Fills the set-up with its own actions first; the overrides below then adjust those, and
    // would be lost if the order were turned round.
    texture = RenderTexture::MakeTargetSetup(setup, texture, command.mipLevel, command.cubeFace, command.depthSlice, 0);
    OverrideDontCareActions(command.colorLoad, command.colorStore, setup.colorLoadAction[0], setup.colorStoreAction[0]);
    OverrideDontCareActions(command.depthLoad, command.depthStore, setup.depthLoadAction, setup.depthStoreAction);
    ActivateTargets(setup, texture);
    return true;
}

bool ExecuteSetRenderTargets(GfxDevice& device, CommandBufferState& state, const SetRenderTargetsCommand& command)
{
    // Keeps the loop inside the command's fixed arrays: a count of -1 becomes 0, which is a
    // depth-only set-up, and one above the maximum is cut to it.
    const int32_t count = std::min<int32_t>(std::max(command.colorCount, 0), SetRenderTargetsCommand::kMaxColors);
    TargetSurfaceSetup setup;
    // Every look-up runs, so each missing target is reported, before any is bound.
    bool found = true;
    RenderTexture* firstColor = nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        RenderTexture* texture = state.TargetAt(command.colorIndices[i]);
        const RenderCommandIdentifier identifier = {command.colorTypes[i], command.colorNames[i]};
        found &= GetAndCheckRT(state, identifier, "SetRenderTarget color buffer", texture);
        setup.color[i] = ColorSurfaceOf(device, texture);
        // Taken after ColorSurfaceOf, which may have replaced the pointer. The first colour target
        // is what SetActiveTargets gets as the active texture; it stays null when there are no
        // colours.
        if (i == 0)
            firstColor = texture;
        OverrideDontCareActions(command.colorLoad[i], command.colorStore[i], setup.colorLoadAction[i],
                                setup.colorStoreAction[i]);
    }
    RenderTexture* depth = state.TargetAt(command.depthIndex);
    found &= GetAndCheckRT(state, command.depth, "SetRenderTarget depth buffer", depth);
    if (!found)
        return false;
    // Left until all targets are known to be found, so a failing command doesn't create a depth
    // texture it won't bind.
    setup.depth = DepthSurfaceOf(device, depth);
    setup.colorCount = static_cast<uint32_t>(count);
    OverrideDontCareActions(command.depthLoad, command.depthStore, setup.depthLoadAction, setup.depthStoreAction);
    setup.mipLevel = command.mipLevel;
    setup.cubemapFace = command.cubeFace;
    setup.depthSlice = command.depthSlice;
    ActivateTargets(setup, firstColor);
    return true;
}

void ExecuteCopyBufferCounter(GfxDevice& device, const CopyBufferCounterCommand& command)
{
    if (command.source == nullptr || command.destination == nullptr || command.source->GetBuffer() == nullptr ||
        command.destination->GetBuffer() == nullptr)
        return;
    // A misaligned offset would write the counter across two elements of the destination.
    if ((command.destinationOffset & 3) != 0)
    {
        WarningString("dstOffsetBytes must be a multiple of 4");
        return;
    }
    // A source without a counter has nothing to copy, so the destination keeps its old contents
    // and no message is given.
    if (command.source->HasCounter())
        device.CopyComputeBufferCount(command.source->GetBuffer(), command.destination->GetBuffer(),
                                      command.destinationOffset);
}

// The material of a draw: its shader's active passes and its shared data; false when the material is gone.
struct DrawMaterial
{
    Shader* shader = nullptr;
    // Borrowed from the state, which holds the reference until Destroy; a DrawMaterial must not be
    // kept past the run.
    SharedMaterialData* data = nullptr;
    ShaderFormSubShader* subShader = nullptr;
};

// On false the result may be half filled, so it can be used only after a true answer. An index
// below 0 stands for a draw recorded without a material, which ExecuteBlit treats as a plain copy.
bool GetDrawMaterial(const CommandBufferState& state, int32_t materialIndex, DrawMaterial& out)
{
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= state.materialData.size())
        return false;
    out.data = state.materialData[materialIndex];
    out.shader = state.shaders[materialIndex];
    if (out.data == nullptr || out.shader == nullptr)
        return false;
    ShaderFormShader* form = out.shader->GetShaderFormShader();
    if (form == nullptr || form->m_SubShaders.empty())
        return false;
    // Checked against both ends, since the index comes from the shader and the list from its form;
    // a negative index means there is no sub-shader to draw with.
    const int active = out.shader->GetActiveSubShaderIndex();
    if (active < 0 || active >= static_cast<int>(form->m_SubShaders.size()))
        return false;
    out.subShader = form->m_SubShaders[active];
    return true;
}

// Turns a recorded request index into a node index of the queue. Out-of-range requests, a missing
// queue and requests that made no node all give a negative value, so callers need just one test.
int32_t RequestNode(const CommandBufferState& state, int32_t requestIndex)
{
    if (requestIndex < 0 || static_cast<size_t>(requestIndex) >= state.nodeIndices.size() || state.nodeQueue == nullptr)
        return -1;
    return state.nodeIndices[requestIndex];
}

// Null when no sheet was recorded, as with an index of -1. Most draws then go on without extra
// properties, but an instanced mesh draw needs its sheet and stops.
const ShaderPropertySheet* RecordedSheet(const CommandBufferState& state, int32_t sheetIndex)
{
    const dynamic_array<ShaderPropertySheet*>& sheets = state.buffer->GetPropertySheets();
    return sheetIndex >= 0 && static_cast<size_t>(sheetIndex) < sheets.size() ? sheets[sheetIndex] : nullptr;
}

// Picks which instancing keyword is turned on for a draw; the value for none leaves the material's
// keywords as they are.
enum InstancingKeywordMode
{
    kInstancingNone = 0,
    kInstancingOn = 1,
    kInstancingProcedural = 2,
};

// Applies the passes of a draw (-1: all of them) with the material's keywords joined to the context's,
// calling draw with each applied pass's channel assignment. Instanced draws add their keyword after
// the material's, for the command's duration only.
template <typename DrawFunction>
void ForEachAppliedPass(ShaderPassContext& context, const DrawMaterial& material, int32_t pass, const char* command,
                        InstancingKeywordMode instancing, DrawFunction draw,
                        ShaderFormSubProgram** outPrograms = nullptr)
{
    // With 3 passes, -1 and 0 to 2 are accepted, and 3 or -2 is reported and draws nothing. The
    // test comes before the keywords are touched.
    const int32_t passCount = static_cast<int32_t>(material.subShader->m_Passes.size());
    if (pass != -1 && (pass < 0 || pass >= passCount))
    {
        PostLogRecordOnce(Format("RenderingCommandBuffer: invalid pass index %i in %s", pass, command).c_str(),
                          kLogModeError, 0);
        return;
    }
    // Opened before the instancing keywords are set, so those changes fall inside its scope and
    // disappear with it when the function ends.
    ScopedPassContextKeywords keywords(context, material.data->m_Keywords);
    if (instancing != kInstancingNone)
    {
        // Each index is looked up on first use and then kept. As this is a template, each kind of
        // draw function has its own pair of statics.
        static const int s_InstancingOn = GetShaderKeywordIndex("INSTANCING_ON");
        static const int s_ProceduralInstancingOn = GetShaderKeywordIndex("PROCEDURAL_INSTANCING_ON");
        context.keywords.Enable(instancing == kInstancingOn ? s_InstancingOn : s_ProceduralInstancingOn);
        // The two keywords exclude each other. Turning the other one off also covers a material
        // that enables it itself, which would otherwise ask for both kinds of variant at once.
        context.keywords.Disable(instancing == kInstancingOn ? s_ProceduralInstancingOn : s_InstancingOn);
    }
    // For a shader of 3 passes, -1 gives the range 0 to 3 and runs all of them; pass 2 gives 2 to
    // 3 and runs that one alone.
    const int32_t first = pass == -1 ? 0 : pass;
    const int32_t end = pass == -1 ? passCount : pass + 1;
    for (int32_t i = first; i < end; ++i)
    {
        // Applied again for each pass right before its draw. It also writes the pass's programs to
        // outPrograms, so a draw function that reads them sees those of the pass it is drawing.
        const int32_t channels =
            ApplyPass(*material.subShader->m_Passes[i], material.data->m_StatePropertiesHash,
                      &material.data->GetProperties(), context, material.shader, i, nullptr, outPrograms, nullptr);
        // A result of -1 means the pass wasn't applied; drawing would then use whatever state the
        // previous pass left, so it is skipped and the loop goes on.
        if (channels != -1)
            draw(static_cast<uint32_t>(channels));
    }
}

// The mesh of a recorded mesh draw's node, with its material; null when either is missing.
const MeshRenderingData* RequestedMesh(CommandBufferState& state, int32_t requestIndex, int32_t materialIndex,
                                       DrawMaterial& material)
{
    const int32_t nodeIndex = RequestNode(state, requestIndex);
    if (nodeIndex < 0 || !GetDrawMaterial(state, materialIndex, material))
        return nullptr;
    // The cast is unchecked, so the request must come from a mesh draw: for those PrepareNodes
    // stored a MeshRenderingData, while a renderer's node may hold something else. The result
    // points into the queue's pages and is borrowed.
    const RenderNode& node = state.nodeQueue->GetNode(static_cast<uint32_t>(nodeIndex));
    return static_cast<const MeshRenderingData*>(node.customData);
}

void ExecuteDrawRenderer(ShaderPassContext& context, CommandBufferState& state, const DrawRendererCommand& command)
{
    DrawMaterial material;
    const int32_t nodeIndex = RequestNode(state, command.requestIndex);
    if (nodeIndex < 0 || !GetDrawMaterial(state, command.materialIndex, material))
        return;
    const RenderNodeQueue& queue = *state.nodeQueue;
    const RenderNode& node = queue.GetNode(static_cast<uint32_t>(nodeIndex));
    // The matrix and transform type come from the node, so the renderer is drawn where it was when
    // Prepare ran. They are set once, before the passes, as all passes share them.
    ApplyWorldMatrixAndType(node.worldMatrix, node.transformType);
    int32_t subMesh = command.subMesh;
    // Keeps the draw inside the renderer's part of a static batch. With 3 sub-meshes starting at
    // 10, a request for sub-mesh 5 is cut to 2 and becomes 12 after the offset is added.
    if (node.staticBatchSubMeshCount != 0 && subMesh >= node.staticBatchSubMeshCount)
        subMesh = node.staticBatchSubMeshCount - 1;
    subMesh += node.staticBatchFirstSubMesh;
    ForEachAppliedPass(context, material, command.pass, "DrawRenderer", kInstancingNone, [&](uint32_t channels) {
        // A node may come without a draw function; the pass is then applied but nothing is drawn.
        if (node.drawNode != nullptr)
            node.drawNode(queue, static_cast<uint32_t>(nodeIndex), subMesh, &channels);
    });
}

void ExecuteDrawMesh(GfxDevice& device, ShaderPassContext& context, CommandBufferState& state,
                     const DrawMeshCommand& command)
{
    DrawMaterial material;
    const MeshRenderingData* mesh = RequestedMesh(state, command.requestIndex, command.materialIndex, material);
    if (mesh == nullptr)
        return;
    const Matrix4x4f& m = command.matrix;
    // Elements 0-2, 4-6 and 8-10 are the three axis columns of a column-major matrix, and their
    // lengths are the scale along each axis. A matrix that doubles x alone gives (2, 1, 1), from
    // which the transform type is worked out.
    const Vector3f scale(Magnitude(Vector3f(m[0], m[1], m[2])), Magnitude(Vector3f(m[4], m[5], m[6])),
                         Magnitude(Vector3f(m[8], m[9], m[10])));
    ApplyWorldMatrixAndType(m, ComputeTransformType(scale));
    const ShaderPropertySheet* sheet = RecordedSheet(state, command.sheetIndex);
    ForEachAppliedPass(context, material, command.pass, "DrawMesh", kInstancingNone, [&](uint32_t channels) {
        // Set after the pass has been applied and again for each pass, so the draw's own values
        // come on top of those the pass brought along.
        if (sheet != nullptr)
            device.SetShaderPropertiesShared(*sheet);
        MeshBuffersForDraw buffers;
        DrawBuffersRange range;
        // A negative sub-mesh counts as 0. If no range can be prepared, this pass draws nothing
        // and the next one still gets its turn.
        if (mesh->PrepareSubMeshDrawRange(buffers, range, device, channels,
                                          static_cast<uint32_t>(std::max<int32_t>(command.subMesh, 0)), 0))
            DrawBuffersWithIndexTopology(device, buffers, &range, 1);
    });
}

void ExecuteDrawProcedural(GfxDevice& device, ShaderPassContext& context, CommandBufferState& state,
                           const DrawProceduralCommand& command)
{
    DrawMaterial material;
    if (!GetDrawMaterial(state, command.materialIndex, material))
        return;
    // Procedural draws carry their matrix as given; transform type 1 marks it as not uniformly scaled.
    ApplyWorldMatrixAndType(command.matrix, 1);
    const ShaderPropertySheet* sheet = RecordedSheet(state, command.sheetIndex);
    // The channel assignment goes unused: there is no mesh to bind, and the shader makes its
    // vertices from the vertex and instance IDs.
    ForEachAppliedPass(context, material, command.pass, "DrawProcedural", kInstancingNone, [&](uint32_t) {
        if (sheet != nullptr)
            device.SetShaderPropertiesShared(*sheet);
        DrawProceduralCore(static_cast<GfxPrimitiveType>(command.topology), command.vertexCount,
                           command.instanceCount);
    });
}

void ExecuteDrawProceduralIndirect(GfxDevice& device, ShaderPassContext& context, CommandBufferState& state,
                                   const DrawProceduralCommand& command)
{
    DrawMaterial material;
    if (!GetDrawMaterial(state, command.materialIndex, material))
        return;
    ApplyWorldMatrixAndType(command.matrix, 1);
    const ShaderPropertySheet* sheet = RecordedSheet(state, command.sheetIndex);
    // The stream carries the compute buffer's id; a buffer that is gone resolves to none, which the
    // draw refuses like handle 0.
    GfxBuffer* arguments = ComputeBuffer::FindDeviceBuffer(static_cast<ComputeBufferID>(command.vertexCount));
    // The indirect draw shares the direct draw's command struct, with two fields read differently:
    // vertexCount holds the argument buffer's ID and instanceCount the offset into it. Neither is
    // a count here.
    const uint32_t offset = static_cast<uint32_t>(command.instanceCount);
    ForEachAppliedPass(context, material, command.pass, "DrawProceduralIndirect", kInstancingNone, [&](uint32_t) {
        if (sheet != nullptr)
            device.SetShaderPropertiesShared(*sheet);
        DrawProceduralIndirectCore(static_cast<GfxPrimitiveType>(command.topology), arguments, offset);
    });
}

// The per-instance layout of an applied pass from the instancing constant buffers its programs
// declare: the setters' records, and for each record the walk entry that sizes its buffer.
bool InitInstancingFromPrograms(InstancingProperties& layout, ShaderFormSubProgram* const* programs)
{
    // Starts all null, so a stage without a program stays null in the array given to the layout,
    // and the stage index keeps its meaning.
    const GpuProgramParameters* parameters[ShaderFormPass::kStageCount] = {};
    for (int32_t stage = 0; stage < ShaderFormPass::kStageCount; ++stage)
        if (programs[stage] != nullptr)
            parameters[stage] = &programs[stage]->GetParameters();
    return layout.InitFromPrograms(parameters, ShaderFormPass::kStageCount);
}

// The explicit draw's instance count: the length of the sheet's object-to-world matrix array.
uint32_t InstanceCountOf(const ShaderPropertySheet& sheet)
{
    FastPropertyName name;
    name.index = GetInstancingBuiltins()[kInstancingBuiltinObjectToWorld].arrayName;
    const int index = sheet.FindPropertyIndex(name, kSheetMatrix);
    // No object-to-world array means no instances; the caller stops on 0 before it applies a pass.
    if (index < 0)
        return 0;
    // A single value is stored with count 0.
    const uint32_t count =
        (sheet.GetDescriptor(index) >> ShaderPropertySheet::kCountShift) & ShaderPropertySheet::kCountMask;
    // Matrices set as an array of 50 give 50; one set as a single value has 0 in the count field
    // and still draws one instance.
    return count > 0 ? count : 1u;
}

// The device takes at most four vertex streams from a mesh draw.
int32_t CopyVertexStreams(const MeshBuffersForDraw& buffers, VertexStreamSource (&streams)[4])
{
    // Stops at whichever comes first, the mesh's streams or the four places: a mesh with 6 streams
    // passes on its first 4. The returned count is what the device should read, as later places
    // are left unset.
    uint32_t count = 0;
    for (; count < buffers.streamCount && count < 4; ++count)
        streams[count] = VertexStreamSource{buffers.streams[count].buffer, buffers.streams[count].stride};
    return static_cast<int32_t>(count);
}

// Carries one pass's draw through the untyped userData pointer to FillInstances and DrawInstances.
// It points at locals of ExecuteDrawMeshInstanced, so it is valid only while the
// DrawInstancedWithCallbacks call runs and must not be stored.
struct InstancedMeshDraw
{
    GfxDevice* device;
    ShaderPassContext* context;
    const InstancingProperties* layout;
    const ShaderPropertySheet* sheet;
    const MeshBuffersForDraw* buffers;
    DrawBuffersRange range;
};

// Writes one run of instances into the instancing buffers' memory, starting at firstInstance in
// the sheet's arrays. The context's properties are passed as well as the sheet, and the layout
// must be the one built for the pass being drawn.
void FillInstances(void* userData, void* const* blocks, const uint32_t*, uint32_t firstInstance,
                   uint32_t instanceCount, JobFence&)
{
    const InstancedMeshDraw& draw = *static_cast<const InstancedMeshDraw*>(userData);
    const InstancedDrawProperties properties(draw.sheet, nullptr, nullptr, nullptr, 0);
    SetInstancedPropertiesFromArrays(*draw.layout, reinterpret_cast<uint8_t* const*>(blocks), firstInstance,
                                     instanceCount, &draw.context->GetProperties(), properties);
}

void DrawInstances(void* userData, uint32_t firstInstance, uint32_t instanceCount, uint32_t)
{
    // The added 0.5 keeps the index right when the float is cut to an integer: 16 is stored as
    // 16.5 and gives 16 again, even after slight rounding. It must be set before the draw below
    // reads it.
    InstancedMeshDraw& draw = *static_cast<InstancedMeshDraw*>(userData);
    // The shaders index their arrays from the run's first instance.
    draw.context->GetProperties().SetFloat(FastPropertyName("vuruz_BaseInstanceID"), 0,
                                           static_cast<float>(firstInstance) + 0.5f);
    // Works on a copy, so one run's instance count doesn't stay in the shared range for the next
    // run.
    DrawBuffersRange range = draw.range;
    range.instanceCount = instanceCount;
    DrawBuffersWithIndexTopology(*draw.device, *draw.buffers, &range, 1);
}

void ExecuteDrawMeshInstanced(GfxDevice& device, ShaderPassContext& context, CommandBufferState& state,
                              const DrawMeshInstancedCommand& command)
{
    DrawMaterial material;
    const MeshRenderingData* mesh = RequestedMesh(state, command.requestIndex, command.materialIndex, material);
    // The per-instance data lives in the sheet; without one there is nothing to draw.
    const ShaderPropertySheet* sheet = RecordedSheet(state, command.sheetIndex);
    if (mesh == nullptr || sheet == nullptr)
        return;
    const uint32_t instanceCount = InstanceCountOf(*sheet);
    if (instanceCount == 0)
        return;
    // Handed to ForEachAppliedPass as its outPrograms and read in the lambda. ApplyPass fills it
    // just before the lambda is called, which is why the layout can be built from the pass in use.
    ShaderFormSubProgram* programs[ShaderFormPass::kStageCount] = {};
    InstancingProperties layout;
    ForEachAppliedPass(
        context, material, command.pass, "DrawMeshInstanced", kInstancingOn,
        [&](uint32_t channels) {
            // The return leaves just the lambda, so a pass for which no layout can be built is
            // passed over and the remaining passes are still tried.
            if (!InitInstancingFromPrograms(layout, programs))
                return;
            MeshBuffersForDraw buffers;
            InstancedMeshDraw draw = {&device, &context, &layout, sheet, &buffers, DrawBuffersRange()};
            if (!mesh->PrepareSubMeshDrawRange(buffers, draw.range, device, channels,
                                               static_cast<uint32_t>(std::max<int32_t>(command.subMesh, 0)), 0))
                return;
            // The instance count may be split into several runs; for each of them the fill
            // callback supplies the data and the draw callback issues the draw, both through the
            // same userData.
            Instancing::InstancedDrawCallbacks callbacks;
            callbacks.fill = &FillInstances;
            callbacks.draw = &DrawInstances;
            callbacks.userData = &draw;
            Instancing::DrawInstancedWithCallbacks(device, layout, instanceCount, callbacks);
        },
        programs);
}

void ExecuteDrawMeshInstancedIndirect(GfxDevice& device, ShaderPassContext& context, CommandBufferState& state,
                                      const DrawMeshInstancedIndirectCommand& command)
{
    DrawMaterial material;
    const MeshRenderingData* mesh = RequestedMesh(state, command.requestIndex, command.materialIndex, material);
    GfxBuffer* arguments = ComputeBuffer::FindDeviceBuffer(command.argumentsHandle);
    // Unlike the plain instanced draw, this one can do without a sheet but not without the
    // argument buffer, which holds the counts.
    if (mesh == nullptr || arguments == nullptr)
        return;
    const ShaderPropertySheet* sheet = RecordedSheet(state, command.sheetIndex);
    ForEachAppliedPass(context, material, command.pass, "DrawMeshInstancedIndirect", kInstancingProcedural,
                       [&](uint32_t channels) {
                           MeshBuffersForDraw buffers;
                           DrawBuffersRange range;
                           if (!mesh->PrepareSubMeshDrawRange(
                                   buffers, range, device, channels,
                                   static_cast<uint32_t>(std::max<int32_t>(command.subMesh, 0)), 0))
                               return;
                           if (sheet != nullptr)
                               device.SetShaderPropertiesShared(*sheet);
                           VertexStreamSource streams[4];
                           const int32_t streamCount = CopyVertexStreams(buffers, streams);
                           // Of the prepared range just the topology is used: index and instance
                           // counts are read from the argument buffer at the recorded offset, so
                           // the CPU never sees them.
                           device.DrawBuffersIndirect(buffers.indexBuffer, streams, streamCount, buffers.declaration,
                                                      range.topology, arguments, command.argumentsOffset);
                       });
}

bool ExecuteBlit(GfxDevice& device, ShaderPassContext& context, CommandBufferState& state, const BlitCommand& command)
{
    // A texture recorded by index comes first, then the recorded identifier. The active target as
    // source is put off until the flags are worked out.
    Texture* source = state.TextureAt(command.sourceIndex);
    if (source == nullptr && command.source.builtinType != CommandBufferState::kBuiltinActiveTarget)
    {
        RenderTexture* resolved = nullptr;
        GetAndCheckRT(state, command.source, "Blit source", resolved);
        source = resolved;
    }
    DrawMaterial material;
    const bool hasMaterial = GetDrawMaterial(state, command.materialIndex, material);
    // If the destination is the active target, the flag is left out and the blit draws into what
    // is bound already.
    uint32_t flags =
        command.destination.builtinType != CommandBufferState::kBuiltinActiveTarget ? kBlitSetRenderTarget : 0u;
    // Tested while a source that is the active target is still null, so such a source never sets
    // this flag; nor does a material without a _MainTex property.
    if (source != nullptr && hasMaterial && material.data->GetProperties().HasProperty(FastPropertyName("_MainTex")))
        flags |= kBlitSetMainTexture;
    bool sourceUsable = true;
    if (source == nullptr && command.source.builtinType == CommandBufferState::kBuiltinActiveTarget)
    {
        RenderTexture* active = nullptr;
        sourceUsable = GetAndCheckRT(state, command.source, "Blit source", active);
        source = active;
    }
    RenderTexture* destination = state.TargetAt(command.destinationIndex);
    const bool destinationUsable = GetAndCheckRT(state, command.destination, "Blit destination", destination);
    // Both ends are checked before anything is drawn, so both can be reported. The false result
    // tells RunCommand that the targets are as they were.
    if (!sourceUsable || !destinationUsable)
        return false;
    // Null for a source that isn't a render texture, which rules out the slice case below and
    // leaves depthSlice at 0.
    RenderTexture* sourceRT = dynamic_cast<RenderTexture*>(source);
    const bool slices = sourceRT != nullptr && destination != nullptr && sourceRT->GetDimension() == 5 &&
                        destination->GetDimension() == 5 && sourceRT->GetDesc().volumeDepth == 2 &&
                        destination->GetDesc().volumeDepth == 2;
    const int32_t depthSlice = slices ? -1 : 0;
    (void)device;
    // The recorded scale and offset reach the blit only without a material; with one, scale 1 and
    // offset 0 are passed instead.
    if (!hasMaterial)
        BlitTexture(context, source, destination, depthSlice, Vector2f(command.scale[0], command.scale[1]),
                    Vector2f(command.offset[0], command.offset[1]), flags);
    else
        BlitPasses(context, source, destination, depthSlice, &material.data->GetProperties(), material.data->m_Keywords,
                   material.data->m_StatePropertiesHash, "(Unknown material)", *material.shader, command.pass, flags,
                   Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), -1);
    return true;
}

void ExecuteAcquireTempRT(GfxDevice& device, ShaderPassContext& context, CommandBufferState& state,
                          const AcquireTempRTCommand& command)
{
    RenderTextureDesc desc;
    // The description lies in the command as raw bytes, so it is copied into a real object before
    // its fields are used.
    std::memcpy(&desc, command.desc, sizeof(desc));
    // Decided when the command runs, not when it was recorded, so one recording suits both stereo
    // and plain rendering.
    if (command.stereoUsage != 0)
        desc.surfaceUsage = device.GetSinglePassStereo() != 0 ? 2 : 0;
    RenderTexture* texture = GetRenderBufferManager().GetTempBufferFromDesc(desc);
    if (texture == nullptr || RenderTexture::GetCreated(texture) == nullptr)
        return;
    texture->SetFilterMode(command.filterMode);
    // From here on the list owns the texture's release: either a release command finds it by name,
    // or the end of the run does for a list of the state's own.
    state.temporaries->push_back(TempRTPair{command.nameID, texture});
    TexturePropertyNames names;
    names.name.index = command.nameID;
    // Publishes the texture under the same name ID as a global property, so shaders of later draws
    // can sample it by that name.
    context.GetProperties().SetTexture(names, texture);
}

// Returns the first temporary with this name to the pool. If a name was acquired twice, one
// release takes one entry and the other stays. A name that isn't in the list is ignored.
void ExecuteReleaseTempRT(CommandBufferState& state, int32_t nameID)
{
    dynamic_array<TempRTPair>& list = *state.temporaries;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].nameID != nameID)
            continue;
        if (list[i].texture != nullptr)
            GetRenderBufferManager().ReleaseTempBuffer(list[i].texture);
        // Fills the gap with the last entry instead of shifting: releasing A from A, B, C leaves
        // C, B. The order changes, and the function returns at once because the loop's positions
        // no longer hold.
        list[i] = list.back();
        list.pop_back();
        return;
    }
}

// Tests ranges of command IDs, ends included, so it depends on their numeric order. A command
// inserted between kComputeValueParam and kCopyBufferCounter, or between kPluginEvent and
// kFenceWait, counts as suitable without any change here.
bool IsAsyncComputeCommand(int32_t id)
{
    return (id >= kComputeValueParam && id <= kCopyBufferCounter) || id == kCopyTexture ||
           (id >= kPluginEvent && id <= kFenceWait);
}

// Collected over a whole run and read once in RestoreState. The flags are never cleared on the
// way, so one change is enough to have that state put back.
struct RunFlags
{
    bool targetsChanged = false;
    bool scissorChanged = false;
    ShadowSamplingRestore shadowSampling;
};

// Carries out one command. The ID must lie in range and the payload must be complete, both of
// which Execute checks before the call; a command that can't find its objects does nothing and the
// stream goes on.
void RunCommand(GfxDevice& device, ShaderPassContext& context, CommandBufferState& state, int32_t id,
                const uint8_t* payload, RunFlags& flags)
{
    switch (id)
    {
        case kDrawRenderer:
            ExecuteDrawRenderer(context, state, ReadPayload<DrawRendererCommand>(payload));
            break;
        case kDrawMesh:
            ExecuteDrawMesh(device, context, state, ReadPayload<DrawMeshCommand>(payload));
            break;
        case kDrawProcedural:
            ExecuteDrawProcedural(device, context, state, ReadPayload<DrawProceduralCommand>(payload));
            break;
        case kDrawProceduralIndirect:
            ExecuteDrawProceduralIndirect(device, context, state, ReadPayload<DrawProceduralCommand>(payload));
            break;
        case kDrawMeshInstanced:
            ExecuteDrawMeshInstanced(device, context, state, ReadPayload<DrawMeshInstancedCommand>(payload));
            break;
        case kDrawMeshInstancedIndirect:
            ExecuteDrawMeshInstancedIndirect(device, context, state,
                                             ReadPayload<DrawMeshInstancedIndirectCommand>(payload));
            break;
        case kBlit:
            // The flag is raised only when the blit was carried out; a refused one left the
            // targets alone and needs no rebinding later.
            if (ExecuteBlit(device, context, state, ReadPayload<BlitCommand>(payload)))
                flags.targetsChanged = true;
            break;
        case kAcquireTempRT:
            ExecuteAcquireTempRT(device, context, state, ReadPayload<AcquireTempRTCommand>(payload));
            break;
        case kReleaseTempRT:
            // The payload is the bare name ID, with no struct around it.
            ExecuteReleaseTempRT(state, ReadPayload<int32_t>(payload));
            break;
        case kCopyBufferCounter:
            ExecuteCopyBufferCounter(device, ReadPayload<CopyBufferCounterCommand>(payload));
            break;
        case kSetRenderTarget:
            if (ExecuteSetRenderTarget(state, ReadPayload<SetRenderTargetCommand>(payload)))
                flags.targetsChanged = true;
            break;
        case kSetRenderTargets:
            if (ExecuteSetRenderTargets(device, state, ReadPayload<SetRenderTargetsCommand>(payload)))
                flags.targetsChanged = true;
            break;
        case kComputeValueParam:
            ExecuteComputeValueParam(payload);
            break;
        case kComputeTextureParam:
            ExecuteComputeTextureParam(state, ReadPayload<ComputeTextureParamCommand>(payload));
            break;
        case kComputeBufferParam:
            ExecuteComputeBufferParam(ReadPayload<ComputeBufferParamCommand>(payload));
            break;
        case kComputeDispatch:
            ExecuteComputeDispatch(context, ReadPayload<ComputeDispatchCommand>(payload));
            break;
        case kRandomWriteTexture:
            ExecuteRandomWriteTexture(device, state, ReadPayload<RandomWriteTextureCommand>(payload));
            break;
        case kRandomWriteBuffer:
            ExecuteRandomWriteBuffer(device, ReadPayload<RandomWriteBufferCommand>(payload));
            break;
        case kCopyTexture:
            ExecuteCopyTexture(state, ReadPayload<CopyTextureCommand>(payload));
            break;
        case kConvertTexture:
            ExecuteConvertTexture(state, ReadPayload<ConvertTextureCommand>(payload));
            break;
        case kGlobalTexture:
            ExecuteGlobalTexture(context, state, ReadPayload<GlobalTextureCommand>(payload));
            break;
        case kGlobalBuffer:
            ExecuteGlobalBuffer(context, ReadPayload<GlobalBufferCommand>(payload));
            break;
        case kGlobalFloatArray:
            // The three array commands share one function that gets the raw payload, as the number
            // of elements differs from one recording to the next; the sheet type tells it how to
            // read them.
            ExecuteGlobalArray(context, kSheetFloat, payload);
            break;
        case kGlobalVectorArray:
            ExecuteGlobalArray(context, kSheetVector, payload);
            break;
        case kGlobalMatrixArray:
            ExecuteGlobalArray(context, kSheetMatrix, payload);
            break;
        case kShadowSampling:
            // Also passes the record in the flags, where the old sampling settings are gathered
            // for RestoreShadowSampling at the end.
            ExecuteShadowSampling(state, ReadPayload<ShadowSamplingCommand>(payload), flags.shadowSampling);
            break;
        case kPluginEvent:
        {
            const PluginEventCommand command = ReadPayload<PluginEventCommand>(payload);
            device.IssuePluginEvent(command.callback, command.eventID);
            break;
        }
        case kPluginEventData:
        {
            const PluginEventDataCommand command = ReadPayload<PluginEventDataCommand>(payload);
            device.IssuePluginEventAndData(command.callback, command.eventID, command.data);
            break;
        }
        case kPluginBlit:
            ExecutePluginBlit(device, state, ReadPayload<PluginBlitCommand>(payload));
            break;
        case kPluginTextureUpdate:
            ExecutePluginTextureUpdate(device, ReadPayload<PluginTextureUpdateCommand>(payload));
            break;
        case kGenerateMips:
            ExecuteGenerateMips(ReadPayload<int32_t>(payload));
            break;
        case kResolveAA:
            ExecuteResolveAA(device, ReadPayload<ResolveAACommand>(payload));
            break;
        case kReadbackBuffer:
            ExecuteReadbackBuffer(ReadPayload<ReadbackBufferCommand>(payload));
            break;
        case kReadbackTexture:
            ExecuteReadbackTexture(ReadPayload<ReadbackTextureCommand>(payload));
            break;
        case kClearRandomWrites:
            device.ClearRandomWriteTargets();
            break;
        case kViewport:
        {
            const RectCommand rect = ReadPayload<RectCommand>(payload);
            device.SetViewport(GfxRectInt{rect.x, rect.y, rect.width, rect.height});
            break;
        }
        case kScissorOn:
        {
            const RectCommand rect = ReadPayload<RectCommand>(payload);
            device.SetScissorRect(GfxRectInt{rect.x, rect.y, rect.width, rect.height});
            flags.scissorChanged = true;
            break;
        }
        case kScissorOff:
            device.DisableScissor();
            // Switching the scissor off counts as a change just like setting one, so a scissor
            // that was on before the run comes back.
            flags.scissorChanged = true;
            break;
        case kClearRenderTarget:
        {
            const ClearRenderTargetCommand clear = ReadPayload<ClearRenderTargetCommand>(payload);
            // The clear keeps to the viewport in force, so a viewport command placed before it
            // decides how much is cleared.
            ClearActiveTarget(clear.flags, clear.color, clear.stencil, context, clear.depth);
            break;
        }
        case kGlobalFloat:
        {
            const GlobalFloatCommand command = ReadPayload<GlobalFloatCommand>(payload);
            FastPropertyName name;
            // The recorded ID is put straight into the name, which avoids a look-up by string
            // while commands run.
            name.index = command.nameID;
            context.GetProperties().SetFloat(name, 0, command.value);
            break;
        }
        case kGlobalVector:
        {
            const GlobalVectorCommand command = ReadPayload<GlobalVectorCommand>(payload);
            FastPropertyName name;
            name.index = command.nameID;
            context.GetProperties().SetVector(
                name, Vector4f(command.value[0], command.value[1], command.value[2], command.value[3]), 0);
            break;
        }
        case kGlobalMatrix:
        {
            const GlobalMatrixCommand command = ReadPayload<GlobalMatrixCommand>(payload);
            FastPropertyName name;
            name.index = command.nameID;
            context.GetProperties().SetMatrix(name, command.value, 0);
            break;
        }
        case kToggleKeyword:
        {
            const ToggleKeywordCommand command = ReadPayload<ToggleKeywordCommand>(payload);
            // IDs outside 0 to 255 are ignored, which keeps the keyword set from being indexed out
            // of bounds.
            if (command.keyword >= 0 && command.keyword < 256)
            {
                if (command.enable != 0)
                    context.keywords.Enable(command.keyword);
                else
                    context.keywords.Disable(command.keyword);
            }
            break;
        }
        case kViewProjection:
        {
            const ViewProjectionCommand command = ReadPayload<ViewProjectionCommand>(payload);
            // The projection goes first, so that setting the view afterwards works with the new
            // one. When the view stays as it is, the combined matrix has to be refreshed by the
            // explicit call at the end.
            if (command.setProjection != 0)
                device.SetProjectionMatrix(command.projection);
            if (command.setView != 0)
                device.SetViewMatrix(command.view);
            else if (command.setProjection != 0)
                device.UpdateViewProjectionMatrix();
            break;
        }
        case kDepthBias:
        {
            const DepthBiasCommand command = ReadPayload<DepthBiasCommand>(payload);
            device.SetGlobalDepthBias(command.bias, command.slopeBias);
            break;
        }
        case kInvertCulling:
            device.SetUserBackfaceMode(payload[0] != 0);
            break;
        case kReserved38:
        case kReserved39:
            // Kept in the stream format for old recordings; they carry nothing to run.
            break;
        default:
            // The fence commands are no-ops on both back ends.
            break;
    }
}

// Undoes the run's changes. Targets and scissor are put back only if a command touched them,
// because binding targets again also resets the viewport; the cheap states are written back
// without asking.
void RestoreState(GfxDevice& device, ShaderPassContext& context, const SavedExecutionState& saved,
                  const RunFlags& flags)
{
    RestoreShadowSampling(flags.shadowSampling);
    if (flags.targetsChanged)
    {
        // Works on a copy because the saved state is const and the sub-resource fields still have
        // to be filled in.
        TargetSurfaceSetup setup = saved.targets;
        setup.cubemapFace = saved.cubeFace;
        setup.depthSlice = 0;
        setup.mipLevel = 0;
        RenderTexture::SetActiveTargets(setup, saved.colorTexture, 0);
    }
    context.stencilEnabled = saved.stencilEnabled;
    device.SetGlobalDepthBias(saved.depthBias, saved.slopeBias);
    if (flags.scissorChanged)
    {
        if (saved.scissorEnabled)
            device.SetScissorRect(saved.scissor);
        else
            device.DisableScissor();
    }
    // The projection is set before the view, the same order the view-projection command uses.
    device.SetProjectionMatrix(saved.projection);
    device.SetViewMatrix(saved.view);
    device.SetWorldMatrix(saved.world);
}

// Walks the stream as a sequence of aligned pairs, a 4-byte command ID followed by its payload. A
// bad ID or a payload that doesn't fit ends the walk, but the state is still restored afterwards
// if the caller wants that.
void Execute(RenderingCommandBuffer& buffer, ShaderPassContext& context, CommandBufferState& state,
             uint32_t keepState, int32_t queueType)
{
    const CommandStream& stream = buffer.GetStream();
    const uint32_t used = stream.GetUsedSize();
    // An empty buffer leaves before anything is saved or changed, so it costs no device calls.
    if (used == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    SavedExecutionState saved;
    SaveState(device, context, saved);
    // Commands start with stencil on, whatever the caller had; the old setting comes back with the
    // rest of the state, so a caller who keeps the state also keeps this.
    context.stencilEnabled = true;

    const uint8_t* data = stream.GetData();
    RunFlags flags;
    // One past the last valid ID, so a log message for the first command shows a value that can't
    // be mistaken for a real predecessor.
    int32_t previous = kRenderCommandCount;
    uint32_t offset = 0;
    while (offset < used)
    {
        // IDs start at multiples of 4 from the stream's start: after a payload that ends at 13 the
        // next ID is at 16, while an offset of 16 stays put.
        offset = (offset + 3u) & ~3u;
        if (used - offset < sizeof(int32_t))
            break;
        int32_t id;
        std::memcpy(&id, data + offset, sizeof(id));
        offset += sizeof(id);
        if (id < 0 || id >= kRenderCommandCount)
        {
            // Without a known ID there is no layout and no payload size, so the next command can't
            // be found and the rest of the stream is given up.
            PostLogRecordOnce(Format("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", id,
                                     previous, buffer.GetName().c_str())
                                  .c_str(),
                              kLogModeError, 0);
            break;
        }
        const RenderCommandLayout& layout = GetRenderCommandLayout(id);
        // Rounds up to the payload's own alignment, which must be a power of two for the mask to
        // work: with alignment 8, an offset of 20 moves to 24.
        offset = (offset + layout.alignment - 1) & ~(layout.alignment - 1);
        // A stream is only ever written by the recorders, but a payload running past the end would
        // read outside the block: stop there.
        if (offset > used || used - offset < layout.size)
            break;
        const uint8_t* payload = data + offset;
        // The real size may depend on the payload's contents, so the fixed part had to be checked
        // first; the whole is checked again before the command may read it.
        const uint32_t size = GetRenderCommandPayloadSize(id, payload);
        if (used - offset < size)
            break;
        RunCommand(device, context, state, id, payload, flags);
        offset += size;
        // A report and nothing more: by now the command has run, and the walk goes on. It helps
        // find buffers sent to a compute queue with graphics work in them.
        if (queueType != kQueueGraphics && !IsAsyncComputeCommand(id))
            PostLogRecordOnce(Format("Command buffer %s contains at least one command (command type: %d) that is not "
                                     "suitable to be executed in async compute: (previous command: %d)",
                                     buffer.GetName().c_str(), id, previous)
                                  .c_str(),
                              kLogModeError, 0);
        previous = id;
    }
    // Bit 0 of keepState leaves targets, matrices and the other saved state as the commands left
    // them.
    if ((keepState & 1u) == 0)
        RestoreState(device, context, saved, flags);
}
} // namespace

// Temporaries left over at the end are released here unless the caller gives a shared list, which
// then stays the caller's to empty. A cameraTargetOverride replaces the current camera's target
// for this run.
void ExecuteCommandBuffer(RenderingCommandBuffer& buffer, ShaderPassContext& context, uint32_t keepState,
                          dynamic_array<TempRTPair>* sharedTemporaries, int32_t queueType,
                          RenderTexture* cameraTargetOverride, RenderNodeQueue* nodeQueue)
{
    // Without a caller's queue the nodes live for this run only.
    RenderNodeQueue* ownQueue = nullptr;
    // Made only if the buffer has draw requests, so buffers of plain state changes don't pay for a
    // queue.
    if (nodeQueue == nullptr && !buffer.GetNodeRequests().empty())
        nodeQueue = ownQueue = VZ_NEW(RenderNodeQueue, kMemTempJobAlloc)(kMemTempJobAlloc);
    CommandBufferState state;
    state.nodeQueue = nodeQueue;
    Prepare(state, buffer, sharedTemporaries, cameraTargetOverride);
    Execute(buffer, context, state, keepState, queueType);
    // Comes before the queue is deleted, as the state still refers to that queue. The queue itself
    // has to outlive Execute, because the mesh data being drawn lies in its pages.
    Destroy(state);
    if (ownQueue != nullptr)
        VZ_DELETE(ownQueue, kMemTempJobAlloc);
}

void RenderingCommandBuffer::ExecuteImmediate(int32_t queueType)
{
    // Renderers drawn by the buffer are drawn where they are now, not where the last cull saw them.
    if (RendererUpdateManager* updates = GetRendererUpdateManagerPtr())
        updates->ProcessAllTransformChanges(GetRendererRegistryPtr());
    // Runs with the default pass context, so globals set by the buffer stay visible to later
    // rendering. The device state is restored and, with no queue given, the nodes last for this
    // call alone.
    ExecuteCommandBuffer(*this, GetDefaultPassContext(), 0, nullptr, queueType, nullptr);
}
