/*
 * Turns loaded shader data into a runtime form and puts a shader on a shared error form when that
 * fails. Reading fills m_Data; Parse builds m_ShaderForm from it and then frees the source data,
 * so later look-ups depend on the form alone. s_ErrorForm is shared by pointer, so code that
 * deletes a shader's form must first compare it with this one. Passes resolved by others are
 * dropped by advancing the variant choice epoch. Requests to replace or recheck a shader are
 * queued under a lock and settled by HandleErrors.
 */
#include "Runtime/Shaders/Shader.h"
#include <algorithm>
#include <cstring>
#include <mutex>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"

namespace
{
// Set during static initialisation, so the class hooks are registered as a side effect. The
// constructor names both flags only to count them as used.
const bool s_ShaderHooksSet = SetNativeClassHooks(
    TypeRecords::Shader,
    NativeClassHooks{&NativeObjectFactory<Shader>, static_cast<int32_t>(sizeof(Shader)), nullptr, nullptr, nullptr});
const bool s_CGProgramHooksSet = RegisterCGProgramClass();

const char* const kErrorShaderName = "Internal-ErrorShader.shader";
const char* const kClearShaderName = "Internal-Clear.shader";

Shader* s_ErrorShader = nullptr;
// Not owned by the shader it came from: the destructor of that shader clears s_ErrorShader but
// leaves this form, which other shaders may still use. CleanupGraphics deletes it.
ShaderFormShader* s_ErrorForm = nullptr;
Shader* s_ClearShader = nullptr;
bool s_MaximumLODInitialized = false;
ShaderMaterialHooks s_MaterialHooks = {nullptr, nullptr};

// Pass application queues from job threads; only HandleErrors (main thread) settles.
struct ErrorQueues
{
    ErrorQueues() : replace(kMemShader), reevaluate(kMemShader) {}

    std::mutex mutex;
    dynamic_array<int32_t> replace;
    dynamic_array<int32_t> reevaluate;
};

ErrorQueues& GetErrorQueues()
{
    // Built on first use; the language guarantees a single construction even if several threads
    // arrive together.
    static ErrorQueues s_Queues;
    return s_Queues;
}

// The member pointer picks the list, so both kinds of request share one locking path. IDs are
// stored instead of pointers because a shader may be destroyed before its request is settled. A
// null shader is queued as 0.
void QueueID(dynamic_array<int32_t> ErrorQueues::*list, const Shader* shader)
{
    const int32_t id = shader != nullptr ? shader->GetInstanceID() : 0;
    ErrorQueues& queues = GetErrorQueues();
    std::lock_guard<std::mutex> lock(queues.mutex);
    (queues.*list).push_back(id);
}

void InitializeMaximumLODOnce()
{
    if (s_MaximumLODInitialized)
        return;
    s_MaximumLODInitialized = true;
    // The largest int32_t value, so no shader LOD lies above the limit.
    SetGlobalMaximumShaderLOD(2147483647);
}

Shader* ResolveShader(int32_t instanceID)
{
    // The ID may no longer name an object, or may name one of another class. The type check has to
    // come before the static_cast, which checks nothing itself.
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->Is<Shader>() ? static_cast<Shader*>(object) : nullptr;
}

void RebuildAllMaterials(bool loadShaders = true)
{
    if (s_MaterialHooks.rebuildAllMaterials != nullptr)
        s_MaterialHooks.rebuildAllMaterials(loadShaders);
}
} // namespace

void SetShaderMaterialHooks(const ShaderMaterialHooks& hooks)
{
    s_MaterialHooks = hooks;
}

Shader::Shader(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_ShaderName(kMemString)
{
    (void)s_ShaderHooksSet;
    (void)s_CGProgramHooksSet;
    // This is null until GetDefault has first loaded the error shader, so a new shader can start
    // without a form.
    m_ShaderForm = s_ErrorForm;
    if (s_ErrorForm == nullptr)
        InitializeMaximumLODOnce();
    // Objects made on a loading thread must not touch the shared error form.
    if (mode != kCreateObjectFromNonMainThread)
        UpdateShadowCasterPass();
}

Shader::~Shader()
{
    // The shader's own form is not freed here. MainThreadCleanup does that and has to run before
    // destruction.
    if (s_ErrorShader == this)
        s_ErrorShader = nullptr;
    // The clear shader's cache would dangle too; the next look-up loads it again.
    if (s_ClearShader == this)
        s_ClearShader = nullptr;
    // Materials keep the shader they resolved from an id, and its passes, while the epoch holds.
    AdvanceVariantChoiceEpoch();
}

const Vuruz::Type* Shader::GetType() const
{
    return &TypeRecords::Shader;
}

const char* Shader::GetName() const
{
    return GetShaderName();
}

void Shader::SetName(const char* name)
{
    // Changes only the name used when the parsed form has none. The object name kept by
    // NamedObject stays as it is.
    m_ShaderName = name != nullptr ? name : "";
}

const char* Shader::GetShaderName() const
{
    // The parsed name wins while the parsed form exists. Parse copies it to m_ShaderName before
    // freeing the form, so the answer stays the same, but a pointer returned earlier may dangle
    // after the parse.
    const SerializedShader* parsed = m_Data.m_ParsedForm.get();
    if (parsed != nullptr && !parsed->m_Name.empty())
        return parsed->m_Name.c_str();
    return m_ShaderName.c_str();
}

template <class TransferFunction> void Shader::TransferFields(TransferFunction& transfer)
{
    // The object name is the stored "m_Name" of the body; the shader's own name stays separate.
    if constexpr (!IsReadingTransfer<TransferFunction>::value)
        m_Data.m_Name = NamedObject::GetName();
    // Describing the layout must not give a parsed shader a parsed form again: a later write (a clone)
    // would then copy an empty shader without the refusal.
    const bool hadParsedForm = m_Data.m_ParsedForm != nullptr;
    m_Data.Transfer(transfer);
    if constexpr (std::is_same<TransferFunction, TypeTreeGenerateTransfer>::value)
    {
        if (!hadParsedForm)
            m_Data.m_ParsedForm.reset();
    }
    else
        (void)hadParsedForm;
    // The qualified call matters: a plain SetName would reach the override in this class and
    // overwrite the shader's own name with the object name.
    if constexpr (IsReadingTransfer<TransferFunction>::value)
        NamedObject::SetName(m_Data.m_Name.c_str());
}
IMPLEMENT_OBJECT_TRANSFER(Shader)

void Shader::MainThreadCleanup()
{
    // The error form is spared because other shaders may point to it.
    if (m_ShaderForm != nullptr && m_ShaderForm != s_ErrorForm)
        delete m_ShaderForm;
    m_ShaderForm = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    m_Data.m_ParsedForm.reset();
    // The form pointers are cleared first, so a material that asks this shader for its form during
    // the rebuild gets the error form and not the deleted one.
    RebuildAllMaterials(false);
    if (s_MaterialHooks.shaderCleanedUp != nullptr)
        s_MaterialHooks.shaderCleanedUp(this);
    NamedObject::MainThreadCleanup();
}

void Shader::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    ParseIfNeeded();
}

void Shader::AwakeFromLoadThreaded()
{
    NamedObject::AwakeFromLoadThreaded();
    // Only marks the work and leaves parsing to ParseIfNeeded, called from AwakeFromLoad or by a
    // shader that refers to this one. The test also holds when both pointers are null; a shader
    // with a form of its own keeps it.
    if (m_ShaderForm == s_ErrorForm)
    {
        m_ShaderForm = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCasterPassIndex = 0;
        m_NeedsParse = true;
        AdvanceVariantChoiceEpoch();
    }
}

void Shader::ParseIfNeeded()
{
    if (!m_NeedsParse && m_ShaderForm != nullptr)
        return;
    // Parse leaves the shadow caster cache empty, so the update that refills it from the new form
    // has to come second.
    Parse();
    UpdateShadowCasterPass();
}

void Shader::Parse()
{
    // Cleared before building, because the builder can come back through FindReferencedShader.
    // Shaders that refer to each other in a ring would otherwise parse one another without end.
    m_NeedsParse = false;
    if (m_ShaderForm != nullptr && m_ShaderForm != s_ErrorForm)
        delete m_ShaderForm;
    m_ShaderForm = nullptr;

    SerializedShader* parsed = m_Data.m_ParsedForm.get();
    // The name must be saved now, as the parsed form is freed below.
    if (parsed != nullptr && !parsed->m_Name.empty())
        m_ShaderName = parsed->m_Name;
    if (parsed != nullptr)
    {
        // Without baking, FindReferencedShader collects the list again as the builder asks for
        // names. A baked shader resolves its names from the stored list, so that one must be kept.
        if (!m_Data.m_ShaderIsBaked)
            m_Data.m_Dependencies.clear();
        // The blob has to be still in place here, since program code is fetched from it through
        // GetSubProgramBlob.
        m_ShaderForm = CreateShaderFormShader(*parsed, this);
    }
    // Source data is gone from here on. Another Parse without a new read would delete the working
    // form and end on the error form.
    m_Data.m_ParsedForm.reset();
    m_Data.m_Blob.clear_dealloc();
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;

    // Covers both missing parsed data and a builder that returned nothing.
    if (m_ShaderForm == nullptr)
    {
        PrintfConsole("WARNING: Shader ");
        PrintfConsole("Unsupported: '%s' - Setting to default shader.\n", GetShaderName());
        m_ShaderForm = s_ErrorForm;
    }
    // Passes resolved from the old form, the error form among them, are not used again.
    AdvanceVariantChoiceEpoch();
}

Shader* Shader::FindReferencedShader(const core::string& name, std::vector<ShaderReference>& dependencies,
                                     bool isBaked)
{
    Shader* result = nullptr;
    // A baked shader looks only among its stored dependencies; if none matches, the result is null
    // and the script mapper is not asked.
    if (isBaked)
    {
        const char* alternative = FindAlternativeShaderName(name);
        // A dependency may be parsed while the list is walked; walk a copy of the IDs.
        const std::vector<ShaderReference> references(dependencies);
        for (const ShaderReference& reference : references)
        {
            Shader* shader = ResolveShader(reference.instanceID);
            if (shader == nullptr)
                continue;
            // Parsing comes before the name is fetched, because it frees the parsed form that the
            // returned text may belong to.
            if (shader->m_NeedsParse)
                shader->ParseIfNeeded();
            const char* shaderName = shader->GetShaderName();
            if (name == shaderName || (alternative != nullptr && std::strcmp(alternative, shaderName) == 0))
            {
                result = shader;
                break;
            }
        }
        if (result == nullptr)
            return nullptr;
    }
    else
    {
        ScriptMapper* mapper = GetScriptMapper();
        Object* found = mapper != nullptr ? mapper->FindShader(name) : nullptr;
        if (found == nullptr || !found->Is<Shader>())
            return nullptr;
        result = static_cast<Shader*>(found);
    }
    // Needed for a shader found through the mapper; one from the dependency list was already
    // parsed in the loop.
    if (result->m_NeedsParse)
        result->ParseIfNeeded();
    // Records the found shader as a dependency once: a shader referred to by three passes still
    // gives one entry, as entries are compared by instance ID.
    if (!isBaked)
    {
        const int32_t id = result->GetInstanceID();
        const bool known = std::any_of(dependencies.begin(), dependencies.end(),
                                       [id](const ShaderReference& reference) { return reference.instanceID == id; });
        if (!known)
        {
            ShaderReference reference;
            reference.instanceID = id;
            dependencies.push_back(reference);
        }
    }
    return result;
}

ShaderObjectInterface* Shader::FindReferencedShader(const char* name) const
{
    // The builder asks through the interface while this shader parses; the list is this shader's.
    Shader* self = const_cast<Shader*>(this);
    // A null name is looked up as an empty one.
    return FindReferencedShader(core::string(name != nullptr ? name : ""), self->m_Data.m_Dependencies,
                                m_Data.m_ShaderIsBaked);
}

bool Shader::GetSubProgramBlob(uint32_t index, const uint8_t*& data, uint32_t& length) const
{
    // Useful only between a read and the end of Parse, which clears the blob.
    return m_Data.GetSubProgramBlob(index, data, length);
}

ShaderFormShader* Shader::GetShaderForm() const
{
    // Can still be null when no error form has been loaded, so callers have to check.
    return m_ShaderForm != nullptr ? m_ShaderForm : s_ErrorForm;
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_ShaderForm != nullptr ? m_ShaderForm->m_ActiveSubShader : 0;
}

bool Shader::IsSupported() const
{
    // Compares pointers and does not look at the subshaders. A shader still waiting for its parse
    // has a null form and counts as supported once an error form is loaded.
    return m_ShaderForm != s_ErrorForm;
}

int Shader::FindSubShaderWithTagValue(ShaderTagID tag, ShaderTagID value) const
{
    if (m_ShaderForm == nullptr)
        return -1;
    // The first match in list order wins. A subshader without the tag is passed over, so it never
    // matches, whatever value is asked for.
    for (size_t i = 0; i < m_ShaderForm->m_SubShaders.size(); ++i)
    {
        const ShaderTagMap& tags = m_ShaderForm->m_SubShaders[i]->m_Tags;
        const ShaderTagMap::const_iterator found = tags.find(tag);
        if (found != tags.end() && found->second == value)
            return static_cast<int>(i);
    }
    return -1;
}

ShaderFormPass* Shader::GetShadowCasterPassForSubShader(int subShaderIndex, int& passIndex) const
{
    passIndex = 0;
    if (m_ShaderForm == nullptr || subShaderIndex < 0 ||
        static_cast<size_t>(subShaderIndex) >= m_ShaderForm->m_SubShaders.size())
        return nullptr;
    const ShaderFormSubShader& subShader = *m_ShaderForm->m_SubShaders[static_cast<size_t>(subShaderIndex)];
    // A subshader that casts no shadows ends the search here and does not get the shader-wide
    // pass.
    if (!subShader.m_CastsShadows)
        return nullptr;
    if (subShader.m_ShadowCasterPass >= 0 &&
        static_cast<size_t>(subShader.m_ShadowCasterPass) < subShader.m_Passes.size())
    {
        passIndex = subShader.m_ShadowCasterPass;
        return subShader.m_Passes[static_cast<size_t>(subShader.m_ShadowCasterPass)];
    }
    // The shader-wide pass may belong to another subshader, and passIndex then counts within that
    // one. If subshader 2 has no caster of its own and the cached pass is number 3 of subshader 0,
    // the result is that pass with index 3.
    passIndex = m_ShadowCasterPassIndex;
    return m_ShadowCasterPass;
}

void Shader::FindShadowCasterPass()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    if (m_ShaderForm == nullptr)
        return;
    for (const ShaderFormSubShader* subShader : m_ShaderForm->m_SubShaders)
    {
        for (size_t i = 0; i < subShader->m_Passes.size(); ++i)
        {
            ShaderFormPass* pass = subShader->m_Passes[i];
            // The first pass tagged as shadow caster wins, over all subshaders in order and not
            // just the active one. The tag is read only after checking that the pass has one.
            if (pass->HasLightMode() && pass->GetLightMode() == kShadowCasterTagID)
            {
                m_ShadowCasterPass = pass;
                m_ShadowCasterPassIndex = static_cast<int>(i);
                return;
            }
        }
    }
}

void Shader::UpdateShadowCasterPass()
{
    if (m_ShaderForm == nullptr)
    {
        m_ShadowCasterPass = nullptr;
        m_ShadowCasterPassIndex = 0;
        return;
    }
    m_ShaderForm->ComputeSubShaderChoices(this);
    FindShadowCasterPass();
}

void Shader::SwitchToErrorForm()
{
    if (m_ShaderForm != nullptr && m_ShaderForm != s_ErrorForm)
        delete m_ShaderForm;
    m_ShaderForm = s_ErrorForm;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    // Cached choices may still name passes of the form just deleted; the new epoch stops their
    // use.
    AdvanceVariantChoiceEpoch();
}

Shader* Shader::GetDefault()
{
    if (s_ErrorShader != nullptr)
        return s_ErrorShader;
    Object* object = GetBuiltinResourceTable().GetResource(&TypeRecords::Shader, core::string(kErrorShaderName));
    // A failed load is not remembered, so the next call tries again.
    if (object == nullptr || !object->Is<Shader>())
        return nullptr;
    s_ErrorShader = static_cast<Shader*>(object);
    ShaderFormShader* form = s_ErrorShader->m_ShaderForm;
    // The first error shader loaded hands its form over as the shared one. If a later one arrives
    // with form B while A is shared, B is deleted and the new shader points to A.
    if (s_ErrorForm == nullptr)
        s_ErrorForm = form;
    else if (form != s_ErrorForm)
    {
        // The error shader was loaded again while the old error form is still shared by other
        // shaders: keep one error form, so IsSupported stays true to every shader on it.
        s_ErrorShader->m_ShaderForm = s_ErrorForm;
        delete form;
        AdvanceVariantChoiceEpoch();
        s_ErrorShader->UpdateShadowCasterPass();
    }
    return s_ErrorShader;
}

Shader* Shader::GetDefaultIfLoaded()
{
    return s_ErrorShader;
}

Shader* Shader::GetClearShader()
{
    if (s_ClearShader != nullptr)
        return s_ClearShader;
    Object* object = GetBuiltinResourceTable().GetResource(&TypeRecords::Shader, core::string(kClearShaderName));
    if (object == nullptr || !object->Is<Shader>())
        return nullptr;
    s_ClearShader = static_cast<Shader*>(object);
    return s_ClearShader;
}

ShaderFormShader* Shader::GetErrorShaderForm()
{
    return s_ErrorForm;
}

void Shader::QueueReplaceWithErrorShader(const Shader* shader)
{
    QueueID(&ErrorQueues::replace, shader);
}

void Shader::QueueReevaluate(const Shader* shader)
{
    QueueID(&ErrorQueues::reevaluate, shader);
}

void Shader::HandleErrors()
{
    // Settling resolves objects and rebuilds forms: take the lists and let queuing go on meanwhile.
    ErrorQueues& queues = GetErrorQueues();
    dynamic_array<int32_t> replace(kMemShader);
    dynamic_array<int32_t> reevaluate(kMemShader);
    {
        std::lock_guard<std::mutex> lock(queues.mutex);
        // A frame without requests ends here and spares the rebuild of all materials.
        if (queues.replace.empty() && queues.reevaluate.empty())
            return;
        replace.swap(queues.replace);
        reevaluate.swap(queues.reevaluate);
    }

    // Rechecks run first because a form left without subshaders adds its shader to the replace
    // list, which the second loop then settles in the same call.
    for (size_t i = 0; i < reevaluate.size(); ++i)
    {
        Shader* shader = ResolveShader(reevaluate[i]);
        if (shader == nullptr || shader->m_ShaderForm == nullptr || shader->m_ShaderForm == s_ErrorForm)
            continue;
        ShaderFormShader& form = *shader->m_ShaderForm;
        // The choices index the subshader list: after a drop they would point at the wrong
        // subshader, or past the end.
        if (form.RemoveUnsupportedSubShaders(shader->GetShaderName()))
            form.ComputeSubShaderChoices(shader);
        // The cached pass may have gone with a dropped subshader. A null cache needs no new
        // search, since dropping subshaders can't add a caster.
        if (shader->m_ShadowCasterPass != nullptr)
            shader->FindShadowCasterPass();
        if (form.m_SubShaders.empty())
            replace.push_back(shader->GetInstanceID());
    }
    reevaluate.clear();

    for (size_t i = 0; i < replace.size(); ++i)
    {
        Shader* shader = ResolveShader(replace[i]);
        // Also takes care of duplicates: after the first switch the shader is on the error form,
        // and a second entry with its ID is skipped.
        if (shader == nullptr || shader->m_ShaderForm == s_ErrorForm)
            continue;
        shader->SwitchToErrorForm();
    }
    replace.clear();
    {
        // Hand the emptied buffers back so a steady trickle of requests does not allocate each frame.
        std::lock_guard<std::mutex> lock(queues.mutex);
        // Swapped only while the shared list is empty. Requests queued in the meantime would
        // otherwise land in the local list and be lost with it.
        if (queues.replace.empty())
            queues.replace.swap(replace);
        if (queues.reevaluate.empty())
            queues.reevaluate.swap(reevaluate);
    }

    // One rebuild serves the whole batch. The lock is released by now, so requests queued during
    // the rebuild can take the mutex.
    RebuildAllMaterials();
}

void Shader::CleanupGraphics()
{
    if (s_ErrorForm != nullptr)
    {
        // Every shader still on the error form would keep a dangling pointer, and would later take
        // it for a form of its own once no error form is recorded.
        dynamic_array<Object*> shaders(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Shader, shaders, false);
        for (Object* object : shaders)
        {
            Shader* shader = static_cast<Shader*>(object);
            if (shader->m_ShaderForm == s_ErrorForm)
            {
                shader->m_ShaderForm = nullptr;
                shader->m_ShadowCasterPass = nullptr;
                shader->m_ShadowCasterPassIndex = 0;
            }
        }
        // Deleted only after every shader found on it has let go of the pointer.
        delete s_ErrorForm;
        s_ErrorForm = nullptr;
        AdvanceVariantChoiceEpoch();
    }
    // Lets the next shader constructed without an error form set the maximum LOD again.
    s_MaximumLODInitialized = false;
    s_ClearShader = nullptr;
}

void RegisterShaderHandleErrorsStep()
{
    GetPlayerFrameServices().shaderHandleErrors = &Shader::HandleErrors;
}

void UnregisterShaderHandleErrorsStep()
{
    // Clears the slot only if it still holds this handler, so one installed by other code stays.
    if (GetPlayerFrameServices().shaderHandleErrors == &Shader::HandleErrors)
        GetPlayerFrameServices().shaderHandleErrors = nullptr;
}
