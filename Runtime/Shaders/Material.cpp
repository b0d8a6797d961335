/*
 * Combines a material's saved property values with its shader's defaults into a reference-counted
 * SharedMaterialData snapshot, and draws passes from it. BuildProperties fills the snapshot,
 * UpdateStateHashes derives hashes from it, and SetPass hands both to the pass code. A change
 * first makes the material the only holder of its snapshot, copying it if needed, so other holders
 * keep what they had. The snapshot may be unbuilt or have hashes pending; GetSharedMaterialData
 * and SetPass catch up on that when it is next used. Static initialization registers the hooks
 * through which shader code reaches the materials.
 */
#include "Runtime/Shaders/Material.h"
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Shaders/MaterialRendererSlots.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ScriptableRenderPipeline.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Format.h"

namespace
{
const int32_t kBuiltinMaterialHideFlags = 61;

// Adapts CreateMaterial to the hook, which passes the shader by reference and expects an Object.
Object* CreateMaterialForPipeline(Shader& shader, int32_t hideFlags)
{
    return Material::CreateMaterial(&shader, hideFlags);
}

void InstallShaderHooks()
{
    SetShaderMaterialHooks(ShaderMaterialHooks{&Material::RebuildAllMaterials, &Material::ShaderCleanedUp});
    // Only the material entry is ours; the other entries belong to the camera code.
    ScriptableRenderPipelineHooks hooks = GetScriptableRenderPipelineHooks();
    hooks.createMaterial = &CreateMaterialForPipeline;
    SetScriptableRenderPipelineHooks(hooks);
}

// The comma expression puts both registrations into one static initializer, run in this order; the
// value itself is not used for any decision.
const bool s_MaterialHooksSet =
    (InstallShaderHooks(),
     SetNativeClassHooks(TypeRecords::Material,
                         NativeClassHooks{&NativeObjectFactory<Material>, static_cast<int32_t>(sizeof(Material)),
                                          nullptr, nullptr, nullptr}));

Shader* ResolveShader(int32_t instanceID)
{
    return PPtrResolveTyped<Shader>(instanceID, false);
}

// The visitor is a plain function pointer, so its lambdas cannot capture, and their state travels
// through the untyped argument. The materials are gathered before the first visit, so a visitor
// may do work that creates objects without disturbing the loop.
void ForEachLoadedMaterial(void (*visit)(Material&, const void*), const void* argument)
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(Material::GetStaticType(), materials, false);
    for (Object* object : materials)
        visit(*static_cast<Material*>(object), argument);
}

} // namespace

Material::Material(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    (void)s_MaterialHooksSet;
}

Material::~Material()
{
    if (m_SharedMaterialData != nullptr)
        m_SharedMaterialData->Release();
    m_SharedMaterialData = nullptr;
}

const Vuruz::Type* Material::GetType() const
{
    return &TypeRecords::Material;
}

const Vuruz::Type* Material::GetStaticType()
{
    return &TypeRecords::Material;
}

void Material::MainThreadCleanup()
{
    // Holders on other threads keep their snapshot untouched; the material just lets go of it, which
    // leaves it unbuilt.
    if (m_SharedMaterialData != nullptr)
        m_SharedMaterialData->Release();
    m_SharedMaterialData = nullptr;
    NamedObject::MainThreadCleanup();
}

int64_t Material::GetRuntimeMemorySize() const
{
    int64_t size = NamedObject::GetRuntimeMemorySize();
    // The sheet is counted in full even when other holders share the snapshot.
    if (IsPropertiesBuilt())
        size += static_cast<int64_t>(m_SharedMaterialData->GetProperties().GetFlattenedSize() +
                                     sizeof(ShaderPropertySheet));
    return size;
}

// --- Built state --------------------------------------------------------------------------------

void Material::EnsureSharedData()
{
    if (m_SharedMaterialData == nullptr)
        m_SharedMaterialData = SharedMaterialData::Create();
}

// The way to get data for writing: it creates the snapshot if there is none and makes this
// material its only holder. The reference is good only until the snapshot is shared and then
// written again, because that replaces the object. Fetch it anew after calls that may do so.
SharedMaterialData& Material::SharedData()
{
    EnsureSharedData();
    UnshareMaterialData();
    return *m_SharedMaterialData;
}

void Material::UnshareMaterialData()
{
    if (m_SharedMaterialData == nullptr || m_SharedMaterialData->GetRefCount() == 1)
        return;
    // The copy is made before the release, which could otherwise free its source. With a count of
    // 3, the old snapshot lives on with 2 references and this material goes on with the copy.
    SharedMaterialData* copy = SharedMaterialData::CreateCopy(*m_SharedMaterialData);
    m_SharedMaterialData->Release();
    m_SharedMaterialData = copy;
}

bool Material::IsPropertiesBuilt() const
{
    return m_SharedMaterialData != nullptr && m_SharedMaterialData->HasFlag(SharedMaterialData::kPropertiesBuilt);
}

// A null shader pointer counts as unbuilt even when the flag is set, since ShaderCleanedUp can
// clear the pointer alone. The build may still fail for lack of a parsed shader, so callers cannot
// assume data exists afterwards.
void Material::EnsureBuilt()
{
    if (!IsPropertiesBuilt() || m_SharedMaterialData->m_ShaderObject == nullptr)
        BuildProperties();
}

void Material::ResetFields()
{
    NamedObject::ResetFields();
    SharedMaterialData& data = SharedData();
    data.GetPropertiesForUpdate().Clear(false);
    data.SetFlag(SharedMaterialData::kPropertiesBuilt, false);
    m_SavedProperties.Clear();
    SharedData().m_ShaderObject = ResolveShader(m_Shader.GetInstanceID());
    // With neither an own nor a default shader there is nothing to build from, so the snapshot
    // stays cleared and marked unbuilt.
    if (m_SharedMaterialData->m_ShaderObject == nullptr && Shader::GetDefault() == nullptr)
        return;
    m_EnableInstancingVariants = false;
    m_DoubleSidedGI = false;
    ApplyShader();
}

// Drops the custom queue and the render type override, which belong to the former shader's use.
// The keyword set has to be refilled from the saved string before the build, because the hashes
// computed there read it.
void Material::ApplyShader()
{
    m_CustomRenderQueue = -1;
    SetOverrideTag(kRenderTypeTagID, 0);
    KeywordSetFromString(m_ShaderKeywords, SharedData().m_Keywords);
    BuildProperties();
}

void Material::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    // The keyword set and the instancing flag in the snapshot are run-time copies of
    // m_ShaderKeywords and m_EnableInstancingVariants. Both have to be in place before
    // BuildProperties, whose shadow caster hash depends on them.
    KeywordSetFromString(m_ShaderKeywords, SharedData().m_Keywords);
    SharedMaterialData& data = SharedData();
    data.GetPropertiesForUpdate().Clear(false);
    data.SetFlag(SharedMaterialData::kPropertiesBuilt, false);
    data.SetFlag(SharedMaterialData::kInstancingVariants, m_EnableInstancingVariants);
    BuildProperties();
}

// Returns 1 once the sheet is filled, or 0 when no shader form with default properties is
// available. In that case the snapshot is left as it was, or even absent, so callers that
// dereference it call EnsureSharedData themselves.
int Material::BuildProperties()
{
    Shader* shader = GetShader();
    // Parsing comes before the form is fetched, as the default properties are read from the form.
    if (shader != nullptr && shader->NeedsParse())
        shader->ParseIfNeeded();
    ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    if (form == nullptr || form->m_DefaultProperties == nullptr)
        return 0;
    SharedMaterialData& data = SharedData();
    ShaderPropertySheet& sheet = data.GetPropertiesForUpdate();
    m_StateNamesForm = nullptr;
    // Shader defaults, then saved values, then the shader's fixed textures: later wins.
    sheet.CopyFrom(*form->m_DefaultProperties);
    m_SavedProperties.AddNewShaderProperties(*form->m_DefaultProperties);
    m_SavedProperties.AssignDefinedPropertiesTo(sheet);
    // This is the shader actually used, possibly the default one, while m_Shader keeps the
    // original reference.
    data.m_ShaderObject = shader;
    // Has to be set before UpdateStateHashes, which leaves both hashes at 0 for unbuilt data.
    data.SetFlag(SharedMaterialData::kPropertiesBuilt, true);
    data.m_OwnerInstanceID = GetInstanceID();
    UpdateStateHashes();
    for (const auto& entry : shader->GetNonModifiableTextures())
    {
        FastPropertyName name;
        name.Init(entry.first.c_str());
        SetTexture(name, PPtrResolveTyped<Texture>(entry.second.instanceID, false));
    }
    return 1;
}

void Material::UpdateStateHashes()
{
    SharedMaterialData& data = SharedData();
    // The flag and both old hashes are cleared first, so an early return below counts as done and
    // leaves 0 rather than a value from earlier properties.
    data.SetFlag(SharedMaterialData::kHashesPending, false);
    data.m_ShadowCasterHash = 0;
    data.m_StatePropertiesHash = 0;
    Shader* shader = data.m_ShaderObject;
    if (shader == nullptr || !data.HasFlag(SharedMaterialData::kPropertiesBuilt))
        return;
    const ShaderPropertySheet& sheet = data.GetProperties();

    if (ShaderFormPass* caster = shader->GetShadowCasterPass())
    {
        // A local copy: the instancing keywords added below shape the hash without entering the
        // material's own set.
        ShaderKeywordSet keywords = data.m_Keywords;
        if (GetGraphicsCaps().hasInstancing)
        {
            // With instancing on and both variants present, INSTANCING_ON wins. The procedural
            // keyword is taken when it is the only variant, or when the material has instancing
            // off. On a device without instancing neither is added.
            if (data.HasFlag(SharedMaterialData::kInstancingVariants))
            {
                if (caster->m_HasInstancingVariant)
                    keywords.Enable(GetShaderKeywordIndex("INSTANCING_ON"));
                else if (caster->m_HasProceduralInstancingVariant)
                    keywords.Enable(GetShaderKeywordIndex("PROCEDURAL_INSTANCING_ON"));
            }
            else if (caster->m_HasProceduralInstancingVariant)
                keywords.Enable(GetShaderKeywordIndex("PROCEDURAL_INSTANCING_ON"));
        }
        data.m_ShadowCasterHash = ComputeParametersHash(*caster, keywords, &sheet, shader);
    }

    ShaderFormShader* form = shader->GetShaderFormShader();
    if (form == nullptr)
        return;
    std::vector<FastPropertyName> names;
    CollectStatePropertyNames(*form, names);
    // Only emptiness matters here: without any collected name the hash stays 0 and no state
    // objects are prepared.
    if (names.empty())
        return;
    const ShaderPropertySheet& globals = GetDefaultPassContext().GetProperties();
    // The default context's properties take part as well, so the hash reflects the global values
    // at this moment and not just the material's own.
    data.m_StatePropertiesHash = ComputeStateValueHash(*form, &sheet, &globals);
    // The passes make their render-state objects for these values now, not on the first draw; before
    // graphics start (tools, loading without a device) the first draw makes them.
    if (IsGfxDevice())
        EnsureStateObjectsForAllPasses(*form, data.m_StatePropertiesHash, &sheet, &globals);
}

// Hands out the snapshot with a reference added, which the caller has to Release. While it is
// held, the material's next write goes to a copy.
SharedMaterialData* Material::GetSharedMaterialData()
{
    EnsureSharedData();
    EnsureBuilt();
    if (m_SharedMaterialData->HasFlag(SharedMaterialData::kHashesPending))
        UpdateStateHashes();
    // Read from the member only now, since building and hashing may have replaced the object.
    m_SharedMaterialData->AddRef();
    return m_SharedMaterialData;
}

// Never builds or hashes anything: it returns null when that work is still due. A non-null result
// carries a reference for the caller to Release.
SharedMaterialData* Material::AcquireSharedMaterialDataIfReady() const
{
    if (!IsReadyForRendering())
        return nullptr;
    m_SharedMaterialData->AddRef();
    return m_SharedMaterialData;
}

bool Material::IsReadyForRendering() const
{
    return IsPropertiesBuilt() && !m_SharedMaterialData->HasFlag(SharedMaterialData::kHashesPending);
}

// Empties the computed sheet but not m_SavedProperties, so the next EnsureBuilt restores the
// values. A material without a snapshot is skipped rather than given one.
void Material::ClearProperties()
{
    if (m_SharedMaterialData == nullptr)
        return;
    SharedMaterialData& data = SharedData();
    data.GetPropertiesForUpdate().Clear(false);
    data.SetFlag(SharedMaterialData::kPropertiesBuilt, false);
}

void Material::CollectDependencies(std::vector<int32_t>& instanceIDs) const
{
    if (!m_Shader.IsNull())
        instanceIDs.push_back(m_Shader.GetInstanceID());
    // Appends without looking for duplicates: a texture set under two names is listed twice.
    for (const auto& entry : m_SavedProperties.m_TexEnvs)
        if (!entry.second.m_Texture.IsNull())
            instanceIDs.push_back(entry.second.m_Texture.GetInstanceID());
}

uint32_t Material::ComputeCRC() const
{
    uint32_t crc = Crc32Begin();
    auto feed = [&crc](const void* data, size_t size) { crc = Crc32Raw(crc, data, size); };
    // Shader and textures enter by instance ID, so a change to their content does not alter the
    // checksum.
    const int32_t shaderID = m_Shader.GetInstanceID();
    feed(&shaderID, 4);
    // Without a snapshot a default-constructed set is fed, so the amount of data does not depend
    // on whether one exists.
    ShaderKeywordSet keywords;
    if (m_SharedMaterialData != nullptr)
        keywords = m_SharedMaterialData->m_Keywords;
    feed(keywords.GetWords(), 32);
    for (const auto& entry : m_SavedProperties.m_TexEnvs)
    {
        const int32_t textureID = entry.second.m_Texture.GetInstanceID();
        // Members are fed one at a time, which keeps any padding inside the entries out of the
        // checksum.
        feed(&entry.first.index, 4);
        feed(&entry.second.m_Scale, 8);
        feed(&entry.second.m_Offset, 8);
        feed(&textureID, 4);
    }
    for (const auto& entry : m_SavedProperties.m_Floats)
    {
        feed(&entry.first.index, 4);
        feed(&entry.second, 4);
    }
    for (const auto& entry : m_SavedProperties.m_Colors)
    {
        feed(&entry.first.index, 4);
        feed(&entry.second, 16);
    }
    return Crc32End(crc);
}

// --- Shader and settings -------------------------------------------------------------------------

Shader* Material::GetShader() const
{
    // The fallback is not written back to m_Shader, so a reference that resolves later takes
    // effect on the next call.
    Shader* shader = ResolveShader(m_Shader.GetInstanceID());
    return shader != nullptr ? shader : Shader::GetDefault();
}

// Saved values are not cleared: the rebuild lays them over the new shader's defaults.
void Material::SetShader(Shader* shader)
{
    m_Shader = PPtr<Shader>(shader);
    ApplyShader();
}

int Material::GetPassCount() const
{
    const Shader* shader = GetShader();
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    if (form == nullptr || form->m_SubShaders.empty())
        return 0;
    const int active = shader->GetActiveSubShaderIndex();
    // Covers a negative index as well as one past the end: with two subshaders, only 0 and 1 go
    // on.
    if (active < 0 || active >= static_cast<int>(form->m_SubShaders.size()))
        return 0;
    return static_cast<int>(form->m_SubShaders[active]->m_Passes.size());
}

void Material::SetEnableInstancingVariants(bool enable)
{
    // Leaving early also avoids SharedData(), which would copy a snapshot that others hold.
    if (enable == m_EnableInstancingVariants)
        return;
    m_EnableInstancingVariants = enable;
    SharedData().SetFlag(SharedMaterialData::kInstancingVariants, enable);
}

void Material::SetOverrideTag(ShaderTagID tag, ShaderTagID value)
{
    SharedData().SetTag(tag, value);
}

void Material::SetDisabledPassTags(const std::vector<ShaderTagID>& tags)
{
    SharedMaterialData& data = SharedData();
    // Replaces the whole list, so an empty vector enables all passes again as far as tags go.
    data.m_DisabledPassTags.assign(tags.data(), tags.data() + tags.size());
}

// --- Creation ------------------------------------------------------------------------------------

namespace
{
// Resetting comes before waking, as it does not depend on loaded values. Both may already build
// the material, but before the caller has assigned its shader, so callers have to build again or
// replace the snapshot. Null means the object could not be produced.
Material* NewMaterialObject()
{
    Object* object =
        Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Material* material = static_cast<Material*>(object);
    material->ResetFields();
    material->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    return material;
}
} // namespace

Material* Material::CreateMaterial(Shader* shader, int32_t hideFlags)
{
    Material* material = NewMaterialObject();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    if (shader != nullptr)
        material->SetName(shader->GetName());
    material->m_Shader = PPtr<Shader>(shader);
    // A successful build overwrites this with the shader it resolved; after a failed one the
    // requested shader remains recorded. For null, the build uses the default shader if there is
    // one.
    material->SharedData().m_ShaderObject = shader;
    material->BuildProperties();
    return material;
}

Material* Material::CreateCopy(const Material& source, int32_t hideFlags)
{
    Material* material = NewMaterialObject();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    // Merged into the new (empty) maps: nothing the source saved is lost.
    material->m_SavedProperties.m_TexEnvs.insert(source.m_SavedProperties.m_TexEnvs.begin(),
                                                 source.m_SavedProperties.m_TexEnvs.end());
    material->m_SavedProperties.m_Floats.insert(source.m_SavedProperties.m_Floats.begin(),
                                                source.m_SavedProperties.m_Floats.end());
    material->m_SavedProperties.m_Colors.insert(source.m_SavedProperties.m_Colors.begin(),
                                                source.m_SavedProperties.m_Colors.end());
    // The shader reference and saved values have to be in place by now, because this build merges
    // them into the sheet.
    material->BuildProperties();
    material->CopySettings(source);
    return material;
}

// Copies flags, queue, keywords, tags and disabled passes, but neither the shader reference nor
// property values; those are the caller's part.
void Material::CopySettings(const Material& other)
{
    if (!IsPropertiesBuilt())
        BuildProperties();
    m_ShaderKeywords = other.m_ShaderKeywords;
    m_EnableInstancingVariants = other.m_EnableInstancingVariants;
    m_DoubleSidedGI = other.m_DoubleSidedGI;
    m_CustomRenderQueue = other.m_CustomRenderQueue;
    m_LightmapFlags = other.m_LightmapFlags;
    SharedMaterialData& data = SharedData();
    // SharedData() has just made this material the only holder, so equal pointers can only mean
    // that other is this same material. If other has no snapshot, the run-time keywords and tags
    // here stay as they are.
    if (other.m_SharedMaterialData == nullptr || other.m_SharedMaterialData == m_SharedMaterialData)
        return;
    const SharedMaterialData& source = *other.m_SharedMaterialData;
    data.m_Keywords = source.m_Keywords;
    data.m_TagMap = source.m_TagMap;
    data.m_DisabledPassTags.assign(source.m_DisabledPassTags.begin(), source.m_DisabledPassTags.end());
    data.SetFlag(SharedMaterialData::kInstancingVariants, source.HasFlag(SharedMaterialData::kInstancingVariants));
}

// Takes over the values but keeps this material's own shader. The source is not const because it
// may have to be built first.
void Material::CopyPropertiesFromMaterial(Material& other)
{
    if (&other == this)
        return;
    m_SavedProperties = other.m_SavedProperties;
    SharedData();
    other.EnsureBuilt();
    // The build can fail without creating a snapshot, and the source's sheet is dereferenced
    // below.
    other.EnsureSharedData();
    SharedMaterialData& data = SharedData();
    data.GetPropertiesForUpdate().CopyFrom(other.m_SharedMaterialData->GetProperties());
    data.SetFlag(SharedMaterialData::kPropertiesBuilt, true);
    CopySettings(other);
    // The new values are not hashed here. Until GetSharedMaterialData or SetPass does that,
    // IsReadyForRendering is false and AcquireSharedMaterialDataIfReady returns null.
    SharedData().SetFlag(SharedMaterialData::kHashesPending, true);
}

// --- Per-renderer instances ----------------------------------------------------------------------

Material* Material::GetInstanceForRenderer(Material* material, const RendererMaterialSlots& renderer, bool quiet)
{
    if (material == nullptr)
        material = GetBuiltinDefaultMaterial();
    if (material == nullptr)
        return nullptr;
    const int32_t rendererID = renderer.GetRendererInstanceID();
    // An instance already made for this renderer is returned unchanged, so asking again with it
    // creates no second one. A renderer ID of 0 never matches, and each such call makes a new
    // instance.
    if (material->m_OwnerRenderer == rendererID && rendererID != 0)
        return material;
    if (!quiet && !IsPlaying())
        ErrorStringObject("Instantiating material due to calling renderer.material during edit mode. This will leak "
                          "materials into the scene. You most likely want to use renderer.sharedMaterial instead.",
                          rendererID);
    material->EnsureBuilt();
    // Needed even after EnsureBuilt, which may leave no snapshot, while CreateCopy below
    // dereferences it.
    material->EnsureSharedData();

    Material* instance = NewMaterialObject();
    if (instance == nullptr)
        return nullptr;
    const core::string name = core::string(material->GetName()) + " (Instance)";
    instance->SetName(name.c_str());
    instance->m_Shader = material->m_Shader;
    instance->m_OwnerRenderer = rendererID;
    // The new object may already own a snapshot from its creation; its reference has to be dropped
    // before the pointer is overwritten, or it would leak.
    if (instance->m_SharedMaterialData != nullptr)
        instance->m_SharedMaterialData->Release();
    instance->m_SharedMaterialData = SharedMaterialData::CreateCopy(*material->m_SharedMaterialData);
    // BuildProperties normally records the owner, but it need not run for this copy, so the
    // instance is entered here.
    instance->m_SharedMaterialData->m_OwnerInstanceID = instance->GetInstanceID();
    instance->CopySettings(*material);
    // CopySettings leaves these out. Without them, the next rebuild of the instance would lose the
    // source's values to the shader's defaults.
    instance->m_SavedProperties = material->m_SavedProperties;
    return instance;
}

// --- Process-wide materials and shader events ------------------------------------------------------

namespace
{
Material* MakeBuiltinMaterial(const char* shaderName)
{
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapper())
    {
        Object* found = mapper->FindShader(shaderName);
        // The type test has to come before the cast; an object of another type leads to the
        // default shader, like a failed lookup.
        if (found != nullptr && found->Is<Shader>())
            shader = static_cast<Shader*>(found);
    }
    if (shader == nullptr)
        shader = Shader::GetDefault();
    return Material::CreateMaterial(shader, kBuiltinMaterialHideFlags);
}

PPtr<Material> s_StandardMaterial;
PPtr<Material> s_StencilWriteMaterial;
} // namespace

// Keeps a reference by instance ID rather than a pointer, so when the material no longer resolves,
// a new one is made and remembered in its place.
Material* KeptMaterial(PPtr<Material>& kept, const char* shaderName)
{
    Material* material = PPtrResolveTyped<Material>(kept.GetInstanceID(), false);
    if (material == nullptr)
    {
        material = MakeBuiltinMaterial(shaderName);
        kept = PPtr<Material>(material);
    }
    return material;
}

Material* GetStandardMaterial()
{
    return KeptMaterial(s_StandardMaterial, "Standard");
}

// The pipeline is asked on each call, so a change of its default shows at once. An answer that is
// not a material falls through to the standard one.
Material* GetBuiltinDefaultMaterial()
{
    Object* pipelineDefault = GetRenderPipelineDefaultMaterial(kRenderPipelineDefaultMaterial);
    if (pipelineDefault != nullptr && pipelineDefault->Is<Material>())
        return static_cast<Material*>(pipelineDefault);
    return GetStandardMaterial();
}

Material* GetStencilWriteMaterial()
{
    return KeptMaterial(s_StencilWriteMaterial, "Hidden/Internal-StencilWrite");
}

void Material::RebuildAllMaterials(bool loadShaders)
{
    ForEachLoadedMaterial(
        [](Material& material, const void* argument)
        {
            if (material.m_SharedMaterialData == nullptr)
                return;
            const bool load = *static_cast<const bool*>(argument);
            const int32_t shaderID = material.m_Shader.GetInstanceID();
            // Unless loading is allowed, a material whose shader is not among the loaded objects
            // is passed over, since resolving it could load it. ID 0 goes on, as the build then
            // uses the default shader.
            if (!load && shaderID != 0 && InstanceIDToObjectMap::find(shaderID) == nullptr)
                return;
            material.UnshareMaterialData();
            // If the build below fails, this null makes EnsureBuilt or SetPass try again at the
            // next use.
            material.m_SharedMaterialData->m_ShaderObject = nullptr;
            material.BuildProperties();
        },
        &loadShaders);
}

void Material::ShaderCleanedUp(const Shader* shader)
{
    ForEachLoadedMaterial(
        [](Material& material, const void* argument)
        {
            if (material.m_SharedMaterialData == nullptr)
                return;
            material.UnshareMaterialData();
            // Only the addresses are compared; the shader being cleaned up is not dereferenced.
            // The replacement may be null, which later triggers a rebuild.
            if (material.m_SharedMaterialData->m_ShaderObject == static_cast<const Shader*>(argument))
                material.m_SharedMaterialData->m_ShaderObject = Shader::GetDefaultIfLoaded();
        },
        shader);
}

void Material::ClearAllMaterialProperties()
{
    ForEachLoadedMaterial([](Material& material, const void*) { material.ClearProperties(); }, nullptr);
}

// --- Drawing -------------------------------------------------------------------------------------

uint32_t Material::SetPass(int passIndex, ShaderPassContext& context, int subShaderIndex, int flags)
{
    (void)flags;
    // Read first: any change from here on leaves what is resolved below behind.
    const uint64_t epoch = GetVariantChoiceEpoch();
    const int32_t shaderID = m_Shader.GetInstanceID();
    Shader* shader = m_ResolvedPass.shader;
    ShaderFormPass* resolved = m_ResolvedPass.pass;
    // The resolved pass is reused only if all four keys match, so repeated draws of one pass skip
    // the shader lookup and range checks.
    if (m_ResolvedPass.epoch != epoch || m_ResolvedPass.shaderID != shaderID ||
        m_ResolvedPass.subShaderIndex != subShaderIndex || m_ResolvedPass.passIndex != passIndex)
    {
        Shader* own = ResolveShader(shaderID);
        shader = own != nullptr ? own : Shader::GetDefault();
        ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
        // Bad indices or a missing form return -1, seen by the caller as 0xFFFFFFFF, and leave the
        // stored resolution untouched.
        if (form == nullptr || subShaderIndex < 0 || subShaderIndex >= static_cast<int>(form->m_SubShaders.size()))
            return static_cast<uint32_t>(-1);
        ShaderFormSubShader& subShader = *form->m_SubShaders[subShaderIndex];
        if (passIndex < 0 || passIndex >= static_cast<int>(subShader.m_Passes.size()))
            return static_cast<uint32_t>(-1);
        resolved = subShader.m_Passes[passIndex];
        // The stand-in for a missing shader is not kept: the reference may load under its id.
        m_ResolvedPass.epoch = own != nullptr ? epoch : 0;
        m_ResolvedPass.shaderID = shaderID;
        m_ResolvedPass.subShaderIndex = subShaderIndex;
        m_ResolvedPass.passIndex = passIndex;
        m_ResolvedPass.shader = shader;
        m_ResolvedPass.pass = resolved;
    }

    // Creates the snapshot up front, because a failed build may not, and the lines below
    // dereference it.
    EnsureSharedData();
    if (!IsPropertiesBuilt() || m_SharedMaterialData->m_ShaderObject == nullptr)
        BuildProperties();
    if (m_SharedMaterialData->HasFlag(SharedMaterialData::kHashesPending))
        UpdateStateHashes();
    // Bound only after building and hashing, since either may swap the snapshot and leave an
    // earlier reference dangling.
    const SharedMaterialData& data = *m_SharedMaterialData;
    // The material's keywords join the context's for the variant choice only.
    const ShaderKeywordSet* keywords = &context.keywords;
    ShaderKeywordSet joined;
    if (!data.m_Keywords.IsEmpty())
    {
        // Works on a copy, so the context keeps its own keywords for other materials; a material
        // without keywords costs no copy.
        joined = context.keywords;
        joined.Union(data.m_Keywords);
        keywords = &joined;
    }
    return static_cast<uint32_t>(ApplyPassForKeywords(*resolved, data.m_StatePropertiesHash, &data.GetProperties(),
                                                      context, *keywords, shader, passIndex, nullptr, nullptr, nullptr,
                                                      &m_ResolvedPass.hint));
}

void Material::ReportMissingProperty(const char* format, FastPropertyName name) const
{
    // Resolves the material's own reference instead of calling GetShader(), so nothing is reported
    // while the default shader stands in for a missing one. The format has to take exactly one
    // string, the property name.
    const Shader* shader = ResolveShader(m_Shader.GetInstanceID());
    if (shader == nullptr || !shader->IsSupported())
        return;
    ErrorStringObject(FormatString(format, name.GetName()).c_str(), GetInstanceID());
}
