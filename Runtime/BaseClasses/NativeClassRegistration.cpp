#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/TypeAttributeRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"

// Constant-initialised placeholders: safe to reference from static constructors anywhere.
namespace TypeRecords
{
Vuruz::Type Object;
#define NATIVE_CLASS(module, name, ns, id, base, flags, attributes) Vuruz::Type name;
#include "Runtime/BaseClasses/NativeClassList.inc"
#undef NATIVE_CLASS
#define PSEUDO_TYPE(name, id) Vuruz::Type PseudoType_##name;
#include "Runtime/BaseClasses/PseudoTypeList.inc"
#undef PSEUDO_TYPE
} // namespace TypeRecords

namespace
{
enum NativeClassRow
{
#define NATIVE_CLASS(module, name, ns, id, base, flags, attributes) kRow_##name,
#include "Runtime/BaseClasses/NativeClassList.inc"
#undef NATIVE_CLASS
    kNativeClassRowCount
};

const Vuruz::Type* const kRowRecords[kNativeClassRowCount] = {
#define NATIVE_CLASS(module, name, ns, id, base, flags, attributes) &TypeRecords::name,
#include "Runtime/BaseClasses/NativeClassList.inc"
#undef NATIVE_CLASS
};

// Zero-initialised before any static constructor runs, so units may fill it from theirs.
NativeClassHooks s_Hooks[kNativeClassRowCount];

// The scripting host owns the attribute's value; nothing in the object model reads it.
const TypeAttribute kScriptLayoutAttributes[] = {{&kScriptDefinedLayoutAttribute, nullptr}};
// The resource manager lists every Resources asset; being listed must not keep one loaded.
const TypeAttribute kMarkOnlyAttributes[] = {{&kUnusedAssetsMarkOnlyAttribute, nullptr}};
// Objects stored under these older ids are read as the audio mixer and its groups.
const PersistentTypeID kAudioMixerAliasID = 241;
const PersistentTypeID kAudioMixerGroupAliasID = 243;
const TypeAttribute kAudioMixerAliasAttributes[] = {{&kFormerClassIDAttribute, &kAudioMixerAliasID}};
const TypeAttribute kAudioMixerGroupAliasAttributes[] = {{&kFormerClassIDAttribute, &kAudioMixerGroupAliasID}};

const bool kAbstract_None = false;
const bool kAbstract_Abstract = true;
const bool kAbstract_Sealed = false;
const bool kSealed_None = false;
const bool kSealed_Abstract = false;
const bool kSealed_Sealed = true;
const TypeAttribute* const kAttributes_None = nullptr;
const uint64_t kAttributeCount_None = 0;
const TypeAttribute* const kAttributes_ScriptLayout = kScriptLayoutAttributes;
const uint64_t kAttributeCount_ScriptLayout = 1;
const TypeAttribute* const kAttributes_MarkOnly = kMarkOnlyAttributes;
const uint64_t kAttributeCount_MarkOnly = 1;
const TypeAttribute* const kAttributes_AudioMixerAlias = kAudioMixerAliasAttributes;
const uint64_t kAttributeCount_AudioMixerAlias = 1;
const TypeAttribute* const kAttributes_AudioMixerGroupAlias = kAudioMixerGroupAliasAttributes;
const uint64_t kAttributeCount_AudioMixerGroupAlias = 1;

void RegisterNativeClass(NativeClassRow row, Vuruz::Type& record, const char* module, const char* name,
                         const char* classNamespace, PersistentTypeID id, const Vuruz::Type* base, bool isAbstract,
                         bool isSealed, const TypeAttribute* attributes, uint64_t attributeCount)
{
    const NativeClassHooks& hooks = s_Hooks[row];
    TypeRegistrationDesc desc = {};
    desc.init.base = base;
    desc.init.factory = isAbstract ? &AbstractClassFactory : hooks.factory;
    desc.init.className = name;
    desc.init.classNamespace = classNamespace;
    desc.init.module = module;
    desc.init.persistentTypeID = id;
    desc.init.size = hooks.size;
    desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
    desc.init.isAbstract = isAbstract;
    desc.init.isSealed = isSealed;
    desc.init.attributes = attributes;
    desc.init.attributeCount = attributeCount;
    desc.type = &record;
    desc.initCallback = hooks.initCallback;
    desc.postInitCallback = hooks.postInitCallback;
    desc.cleanupCallback = hooks.cleanupCallback;
    TypeManager::Get().RegisterType(desc);
}

#define NATIVE_CLASS(module, name, ns, id, base, flags, attributes)                                                    \
    void RegisterClass_##name(const char* moduleName)                                                                  \
    {                                                                                                                  \
        RegisterNativeClass(kRow_##name, TypeRecords::name, moduleName, #name, ns, id, &TypeRecords::base,             \
                            kAbstract_##flags, kSealed_##flags, kAttributes_##attributes,                              \
                            kAttributeCount_##attributes);                                                             \
    }
#include "Runtime/BaseClasses/NativeClassList.inc"
#undef NATIVE_CLASS
} // namespace

Object* AbstractClassFactory(MemLabelId, ObjectCreationMode)
{
    return nullptr;
}

bool SetNativeClassHooks(const Vuruz::Type& record, const NativeClassHooks& hooks)
{
    for (int row = 0; row < kNativeClassRowCount; ++row)
    {
        if (kRowRecords[row] == &record)
        {
            s_Hooks[row] = hooks;
            return true;
        }
    }
    return false;
}

NativeClassHooks GetNativeClassHooks(const Vuruz::Type& record)
{
    for (int row = 0; row < kNativeClassRowCount; ++row)
        if (kRowRecords[row] == &record)
            return s_Hooks[row];
    return NativeClassHooks{};
}

int GetNativeClassCount()
{
    return kNativeClassRowCount;
}

void RegisterNativeClassesByModule()
{
    TypeManager& manager = TypeManager::Get();
#define PSEUDO_TYPE(name, id) manager.RegisterPseudoType(id, TypeRecords::PseudoType_##name, #name, "");
#include "Runtime/BaseClasses/PseudoTypeList.inc"
#undef PSEUDO_TYPE

#define NATIVE_CLASS(module, name, ns, id, base, flags, attributes) RegisterClass_##name(module);
#include "Runtime/BaseClasses/NativeClassList.inc"
#undef NATIVE_CLASS
}
