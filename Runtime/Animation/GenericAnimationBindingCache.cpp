#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/HumanAttributeNames.h"
#include "Runtime/Animation/animcore/Skeleton.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeIterator.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
GenericAnimationBindingCache* s_Cache = nullptr;

const uint32_t kNotAnimatableMetaFlag = 0x800000u;
const uint32_t kBooleanDisplayMetaFlag = 0x100u;
const uint32_t kManagedOffsetBit = 0x80000000u;
const int32_t kMonoBehaviourBinding = 24;

uint32_t Append(uint32_t state, const char* separator, const char* name)
{
    if (state != 0xFFFFFFFFu)
        Crc32Update(state, separator, separator + 1);
    Crc32Update(state, name, name + std::strlen(name));
    return state;
}

// "m_Enabled" of a behaviour, read and written as a bool-typed float.
class MonoBehaviourAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bound) const override
    {
        return MonoBehaviourPropertyBinding::GetValue(*static_cast<MonoBehaviour*>(bound.targetObject));
    }
    void SetFloatValue(const BoundCurve& bound, float value) const override
    {
        MonoBehaviourPropertyBinding::SetValue(*static_cast<MonoBehaviour*>(bound.targetObject), value);
    }
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, animcore::GenericBinding&) const override
    {
        return MonoBehaviourPropertyBinding::CanBind(attribute.c_str(), isPPtrCurve);
    }
    const Vuruz::Type* BindValue(Object&, const animcore::GenericBinding&, BoundCurve&) const override
    {
        return &TypeRecords::PseudoType_bool;
    }
};
MonoBehaviourAnimationBinding s_MonoBehaviourBinding;

const StaticInitRegistration s_CacheLifetime([](void*) { CreateGenericAnimationBindingCache(); },
                                             [](void*) { DestroyGenericAnimationBindingCache(); });

int32_t KindOf(const TypeTreeIterator& it)
{
    const uint32_t meta = it.GetNode().m_MetaFlag;
    if ((meta & kNotAnimatableMetaFlag) != 0)
        return kUnbound;
    const char* type = it.Type();
    if (CommonStringEqual(type, "float"))
        return kBindFloat;
    if (CommonStringEqual(type, "bool"))
        return kBindBool;
    if (CommonStringEqual(type, "UInt8") && (meta & kBooleanDisplayMetaFlag) != 0)
        return kBindBool;
    if (CommonStringEqual(type, "int"))
        return kBindInt;
    return kUnbound;
}

void CollectNative(const TypeTreeIterator& first, uint32_t parentState, std::vector<AnimationPropertyEntry>& out)
{
    for (TypeTreeIterator it = first; !it.IsNull(); it = it.Next())
    {
        const uint32_t state = Append(parentState, ".", it.Name());
        const uint32_t offset = static_cast<uint32_t>(it.GetByteOffset());
        const int32_t kind = KindOf(it);
        if (offset != 0xFFFFFFFFu && (offset & kManagedOffsetBit) == 0 && kind != kUnbound)
            out.push_back(AnimationPropertyEntry{Crc32End(state), offset, kind, nullptr});
        CollectNative(it.Children(), state, out);
    }
}

const Vuruz::Type* TypeOfHit(const AnimationPropertyEntry& entry, bool isPPtrCurve)
{
    if (!isPPtrCurve)
    {
        if (entry.kind == kBindInt || entry.kind == kBindEnum)
            return &TypeRecords::PseudoType_int;
        if (entry.kind == kBindBool)
            return &TypeRecords::PseudoType_bool;
        if (entry.kind == kBindFloat)
            return &TypeRecords::PseudoType_float;
        return nullptr;
    }
    return entry.kind == kBindScriptObjectReference ? entry.referenceType : nullptr;
}

void ListPreOrder(Transform& transform, std::vector<Transform*>& out)
{
    out.push_back(&transform);
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        ListPreOrder(transform.GetChild(i), out);
}

// Skeleton nodes matched below node `j`, with `state` the running path state of `transform`.
int32_t MatchSkeleton(const animcore::Skeleton& skeleton, Transform& transform, uint32_t state, uint32_t j)
{
    const animcore::SkeletonNode* nodes = skeleton.m_Node.Get();
    const uint32_t* ids = skeleton.m_ID.Get();
    const size_t childCount = transform.GetChildrenCount();
    int32_t matched = 0;
    size_t level = 0;
    for (uint32_t k = j; k < skeleton.m_Count; ++k)
    {
        if (nodes[k].m_ParentId != static_cast<int32_t>(j) || childCount == 0)
            continue;
        for (size_t step = 0; step < childCount; ++step)
        {
            Transform& child = transform.GetChild((level + step) % childCount);
            const uint32_t childState = GenericAnimationBindingCache::AppendPathComponent(state, child.GetName());
            if (Crc32End(childState) != ids[k])
                continue;
            matched += 1 + MatchSkeleton(skeleton, child, childState, k);
            ++level;
            break;
        }
    }
    return matched;
}

bool IsCustomNumber(int32_t number)
{
    return number >= kFirstCustomBinding && number < kCustomBindingCount;
}
} // namespace

const AnimationPropertyEntry* AnimationPropertyTable::Find(uint32_t hash) const
{
    const AnimationPropertyEntry* begin = entries;
    const AnimationPropertyEntry* end = entries + count;
    const AnimationPropertyEntry* found = std::lower_bound(
        begin, end, hash, [](const AnimationPropertyEntry& e, uint32_t h) { return e.hash < h; });
    return found != end && found->hash == hash ? found : nullptr;
}

GenericAnimationBindingCache* GetGenericAnimationBindingCache()
{
    return s_Cache;
}

void CreateGenericAnimationBindingCache()
{
    if (s_Cache != nullptr)
        return;
    s_Cache = VZ_NEW(GenericAnimationBindingCache, kMemAnimation)();
    s_Cache->RegisterIAnimationBinding(&TypeRecords::MonoBehaviour, kMonoBehaviourBinding, &s_MonoBehaviourBinding);
}

void DestroyGenericAnimationBindingCache()
{
    if (s_Cache == nullptr)
        return;
    VZ_DELETE(s_Cache, kMemAnimation);
    s_Cache = nullptr;
}

GenericAnimationBindingCache::GenericAnimationBindingCache()
    : m_CustomBindings(kCustomBindingCount, nullptr), m_IsActiveHash(HashPath("m_IsActive"))
{
}

GenericAnimationBindingCache::~GenericAnimationBindingCache()
{
    for (AnimationPropertyTable* table : m_NativeTables)
        if (table != nullptr)
            VZ_FREE(kMemAnimation, table);
}

uint32_t GenericAnimationBindingCache::AppendPathComponent(uint32_t parentState, const char* name)
{
    return Append(parentState, "/", name);
}

uint32_t GenericAnimationBindingCache::AppendAttributeComponent(uint32_t parentState, const char* name)
{
    return Append(parentState, ".", name);
}

uint32_t GenericAnimationBindingCache::HashPath(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return 0;
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, path, path + std::strlen(path));
    return Crc32End(crc);
}

bool GenericAnimationBindingCache::RegisterIAnimationBinding(const Vuruz::Type* type, int32_t customBinding,
                                                             IAnimationBinding* binding)
{
    if (type == nullptr || binding == nullptr || !IsCustomNumber(customBinding))
        return false;
    m_CustomRegistrations.push_back(Registration{type, customBinding});
    m_CustomBindings[static_cast<size_t>(customBinding)] = binding;
    return true;
}

void GenericAnimationBindingCache::CreateGenericBinding(const char* path, const Vuruz::Type* type,
                                                        int32_t scriptInstanceID, const char* attribute,
                                                        bool isPPtrCurve, animcore::GenericBinding& out) const
{
    out = animcore::GenericBinding();
    out.path = HashPath(path);
    out.attribute = HashPath(attribute);
    out.typeID = type != nullptr ? type->GetPersistentTypeID() : -1;
    out.script.SetInstanceID(scriptInstanceID);
    out.customType = 0;
    out.isPPtrCurve = isPPtrCurve ? 1 : 0;
    if (type == nullptr)
        return;
    if (!isPPtrCurve && type == &TypeRecords::Animator)
    {
        const int32_t index = animcore::FindHumanAnimationAttribute(out.attribute);
        if (index >= 0)
        {
            out.attribute = static_cast<uint32_t>(index);
            out.customType = kAnimatorCustomType;
            return;
        }
    }
    const core::string text(attribute != nullptr ? attribute : "");
    for (const Registration& registration : m_CustomRegistrations)
    {
        if (!type->IsDerivedFrom(registration.type))
            continue;
        IAnimationBinding* binding = m_CustomBindings[static_cast<size_t>(registration.number)];
        if (binding != nullptr && binding->GenerateBinding(text, isPPtrCurve, out))
        {
            out.customType = static_cast<uint8_t>(registration.number);
            return;
        }
    }
}

const Vuruz::Type* GenericAnimationBindingCache::BindCustom(const animcore::GenericBinding& binding,
                                                            GameObject& gameObject, BoundCurve& out)
{
    out.bindType = kUnbound;
    // A stored number past the table binds nothing.
    if (!IsCustomNumber(binding.customType))
        return nullptr;
    const Vuruz::Type* type = Vuruz::Type::FindTypeByPersistentTypeID(binding.typeID);
    IAnimationBinding* custom = m_CustomBindings[binding.customType];
    Object* target = type != nullptr ? gameObject.QueryComponentByType(type) : nullptr;
    if (target == nullptr || custom == nullptr)
        return nullptr;
    BoundCurve prefilled;
    prefilled.bindType = binding.customType;
    prefilled.customBinding = custom;
    prefilled.targetObject = target;
    const Vuruz::Type* result = custom->BindValue(*target, binding, prefilled);
    if (result != nullptr)
        out = prefilled;
    return result;
}

const AnimationPropertyTable* GenericAnimationBindingCache::GetNativeTable(Object& component, const Vuruz::Type* type)
{
    const size_t index = type->GetRuntimeTypeIndex();
    if (m_NativeTables.size() <= index)
        m_NativeTables.resize(index + 1, nullptr);
    if (m_NativeTables[index] != nullptr)
        return m_NativeTables[index];

    TypeTree tree;
    GenerateTypeTree(component, tree, kNoTransferInstructionFlags);
    std::vector<AnimationPropertyEntry> entries;
    CollectNative(tree.Root().Children(), 0xFFFFFFFFu, entries);
    std::sort(entries.begin(), entries.end(),
              [](const AnimationPropertyEntry& a, const AnimationPropertyEntry& b) { return a.hash < b.hash; });
    const size_t size = sizeof(AnimationPropertyTable) + sizeof(AnimationPropertyEntry) * entries.size();
    AnimationPropertyTable* table = static_cast<AnimationPropertyTable*>(VZ_MALLOC_ALIGNED(kMemAnimation, size, 8));
    table->key = nullptr;
    table->type = type;
    table->count = static_cast<uint32_t>(entries.size());
    table->entries = reinterpret_cast<AnimationPropertyEntry*>(table + 1);
    if (!entries.empty())
        std::memcpy(table->entries, entries.data(), sizeof(AnimationPropertyEntry) * entries.size());
    m_NativeTables[index] = table;
    return table;
}

const Vuruz::Type* GenericAnimationBindingCache::BindGeneric(const animcore::GenericBinding& binding, Transform& transform,
                                                             BoundCurve& out)
{
    GameObject& gameObject = transform.GetGameObject();
    if (binding.customType != 0)
        return BindCustom(binding, gameObject, out);
    const Vuruz::Type* type = Vuruz::Type::FindTypeByPersistentTypeID(binding.typeID);
    if (type == &TypeRecords::GameObject)
    {
        // The root's own active flag is never animated: it would switch the Animator off.
        if (binding.attribute != m_IsActiveHash || binding.path == 0)
            return nullptr;
        out = BoundCurve();
        out.bindType = kBindGameObjectActive;
        out.targetObject = &gameObject;
        return &TypeRecords::PseudoType_bool;
    }
    if (type == &TypeRecords::Animator)
        return &TypeRecords::PseudoType_float;
    if (type == nullptr || type == &TypeRecords::MonoBehaviour)
    {
        out.bindType = kUnbound;
        return nullptr;
    }
    Object* component = gameObject.QueryComponentByType(type);
    if (component == nullptr)
        return nullptr;
    const AnimationPropertyTable* table = GetNativeTable(*component, type);
    const AnimationPropertyEntry* entry = table->Find(binding.attribute);
    const Vuruz::Type* result = entry != nullptr ? TypeOfHit(*entry, binding.isPPtrCurve != 0) : nullptr;
    if (result == nullptr)
    {
        out = BoundCurve();
        return nullptr;
    }
    out.targetPtr = reinterpret_cast<char*>(component) + entry->offset;
    out.bindType = entry->kind;
    out.customBinding = nullptr;
    out.targetObject = component;
    return result;
}

const Vuruz::Type* GenericAnimationBindingCache::BindScriptOrCustom(const animcore::GenericBinding& binding,
                                                                    Transform& transform, BoundCurve& out)
{
    if (binding.customType != 0)
        return BindCustom(binding, transform.GetGameObject(), out);
    out.bindType = kUnbound;
    return nullptr;
}

float GenericAnimationBindingCache::GetFloatValue(const BoundCurve& bound)
{
    switch (bound.bindType)
    {
        case kBindFloat:
            return *static_cast<const float*>(bound.targetPtr);
        case kBindBool:
            return *static_cast<const uint8_t*>(bound.targetPtr) != 0 ? 1.0f : 0.0f;
        case kBindGameObjectActive:
            return static_cast<GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0f : 0.0f;
        case kBindInt:
        case kBindEnum:
            return static_cast<float>(*static_cast<const int32_t*>(bound.targetPtr));
        default:
            return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

bool GenericAnimationBindingCache::SetFloatValue(const BoundCurve& bound, float value)
{
    switch (bound.bindType)
    {
        case kBindFloat:
        {
            float& stored = *static_cast<float*>(bound.targetPtr);
            const bool changed = stored != value;
            stored = value;
            return changed;
        }
        case kBindBool:
        {
            uint8_t& stored = *static_cast<uint8_t*>(bound.targetPtr);
            const uint8_t flag = (value > 0.001f || value < -0.001f) ? 1 : 0;
            const bool changed = stored != flag;
            stored = flag;
            return changed;
        }
        case kBindInt:
        case kBindEnum:
        {
            // Round half up: 2.5 gives 3, -2.5 gives -2. In double, so that the step below zero
            // does not round to a whole 1 and push -2.5 down to -3.
            double rounded = static_cast<double>(value) + 0.5;
            if (rounded < 0.0)
                rounded -= static_cast<double>(0.99999994f);
            const int32_t result = static_cast<int32_t>(rounded);
            int32_t& stored = *static_cast<int32_t*>(bound.targetPtr);
            const bool changed = stored != result;
            stored = result;
            return changed;
        }
        case kBindGameObjectActive:
            static_cast<GameObject*>(bound.targetObject)->SetActive(std::fabs(value) > 0.001f);
            return false;
        default:
            if (bound.customBinding != nullptr)
                bound.customBinding->SetFloatValue(bound, value);
            return false;
    }
}

Transform* GenericAnimationBindingCache::FindAvatarRoot(const animcore::Skeleton& skeleton, const uint32_t* nameHashes,
                                                        Transform& root, bool hasTransformHierarchy)
{
    std::vector<Transform*> candidates;
    ListPreOrder(root, candidates);
    const int32_t n = static_cast<int32_t>(candidates.size());
    Transform* best = nullptr;
    int32_t bestScore = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        Transform& candidate = *candidates[static_cast<size_t>(i)];
        int32_t score = 0;
        if (hasTransformHierarchy)
        {
            if (skeleton.m_Count != 0 && skeleton.m_Node.Get() != nullptr && skeleton.m_ID.Get() != nullptr)
                score = MatchSkeleton(skeleton, candidate, 0xFFFFFFFFu, 0);
        }
        else if (nameHashes != nullptr)
        {
            for (size_t c = 0; c < candidate.GetChildrenCount(); ++c)
            {
                const uint32_t hash = HashPath(candidate.GetChild(c).GetName());
                for (uint32_t k = 0; k < skeleton.m_Count; ++k)
                    score += hash == nameHashes[k] ? 1 : 0;
            }
        }
        if (score > bestScore)
        {
            bestScore = score;
            best = &candidate;
        }
        if (bestScore >= n - 1 - i)
            break;
    }
    return best;
}

void GenericAnimationBindingCache::NotifyBoundObjectAnimated(Object& object)
{
    // Tells the object that animation changed its serialized values.
    object.AwakeFromLoad(static_cast<AwakeFromLoadMode>(16));
}
