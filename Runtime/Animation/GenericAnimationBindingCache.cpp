/*
 * Turns clip bindings, which name a property by hashes, into addresses or handler calls, and reads
 * and writes animated values through them. CreateGenericBinding hashes the path and attribute and
 * lets registered handlers claim the property. The Bind functions later find the target on a
 * GameObject and look the attribute hash up in a table of offsets, built once per native type or
 * script class. The resulting BoundCurve carries a kind on which the Get and Set functions switch.
 * One shared cache holds the tables and handlers, so it must exist before handlers are registered
 * or curves bound.
 */
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include <algorithm>
#include <array>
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
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingClassQueries.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeIterator.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// Null before creation and after destruction, so users of GetGenericAnimationBindingCache can get
// null outside that span.
GenericAnimationBindingCache* s_Cache = nullptr;

const uint32_t kNotAnimatableMetaFlag = 0x800000u;
const uint32_t kBooleanDisplayMetaFlag = 0x100u;
// Set on offsets that count from the managed instance instead of the native object. Table entries
// store the offset with this bit cleared.
const uint32_t kManagedOffsetBit = 0x80000000u;
const int32_t kMonoBehaviourBinding = 24;

uint32_t Append(uint32_t state, const char* separator, const char* name)
{
    // 0xFFFFFFFF is the start state the callers pass for a root, so the first name gets no
    // separator: "a" followed by "b" hashes as "a.b", not ".a.b". That keeps the running hash
    // comparable with a HashPath of the whole text.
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
    // The enabled flag has no object-reference form, so such writes are ignored and reads give 0.
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, animcore::GenericBinding&) const override
    {
        return MonoBehaviourPropertyBinding::CanBind(attribute.c_str(), isPPtrCurve);
    }
    const Vuruz::Type* BindValue(Object&, const animcore::GenericBinding&, BoundCurve&) const override
    {
        // BindCustom has already filled in the target and this handler, so only the value type is
        // left to report.
        return &TypeRecords::PseudoType_bool;
    }
};
MonoBehaviourAnimationBinding s_MonoBehaviourBinding;

// Ties the cache's lifetime to the engine's static initialization: the first callback creates it,
// the second destroys it.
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
    // A UInt8 node counts as a bool only when it is flagged for boolean display; other bytes stay
    // unbound.
    if (CommonStringEqual(type, "UInt8") && (meta & kBooleanDisplayMetaFlag) != 0)
        return kBindBool;
    if (CommonStringEqual(type, "int"))
        return kBindInt;
    return kUnbound;
}

// Walks siblings in a loop and children by recursion, adding the hash of each full dotted path
// that can be animated. A node of another type, such as a struct, adds no entry itself but still
// passes its path state to its children.
void CollectNative(const TypeTreeIterator& first, uint32_t parentState, std::vector<AnimationPropertyEntry>& out)
{
    for (TypeTreeIterator it = first; !it.IsNull(); it = it.Next())
    {
        const uint32_t state = Append(parentState, ".", it.Name());
        const uint32_t offset = static_cast<uint32_t>(it.GetByteOffset());
        const int32_t kind = KindOf(it);
        // Fields without an offset and fields in the managed instance are left out: native tables
        // are applied to the component's own address.
        if (offset != 0xFFFFFFFFu && (offset & kManagedOffsetBit) == 0 && kind != kUnbound)
            out.push_back(AnimationPropertyEntry{Crc32End(state), offset, kind, nullptr});
        CollectNative(it.Children(), state, out);
    }
}

// Checks that the curve and the property are of the same sort. A float curve on an object
// reference, or an object curve on a number, gives null and so does not bind.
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

// Parents come before their children, and a transform's descendants follow it without a gap.
// FindAvatarRoot's early stop relies on this order.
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
    // Children are looked for from j onwards, which relies on the skeleton storing each parent
    // before its children.
    for (uint32_t k = j; k < skeleton.m_Count; ++k)
    {
        if (nodes[k].m_ParentId != static_cast<int32_t>(j) || childCount == 0)
            continue;
        for (size_t step = 0; step < childCount; ++step)
        {
            // The probe starts at the child after as many as have matched so far. When both
            // hierarchies list their children in the same order, the first probe hits; with 3
            // children and 2 matches the order is 2, 0, 1.
            Transform& child = transform.GetChild((level + step) % childCount);
            const uint32_t childState = GenericAnimationBindingCache::AppendPathComponent(state, child.GetName());
            if (Crc32End(childState) != ids[k])
                continue;
            // Counts this node and what matches below it. A node without a matching child ends its
            // branch, since its descendants' paths could not match either.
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

ScriptingClassPtr ScriptClassOf(int32_t scriptInstanceID)
{
    if (scriptInstanceID == 0)
        return nullptr;
    Object* object = PPtr<Object>(scriptInstanceID);
    MonoScript* script = object != nullptr && object->Is<MonoScript>() ? static_cast<MonoScript*>(object) : nullptr;
    return script != nullptr ? script->GetClass() : nullptr;
}

// The field of that name in the class or one of its parents.
ScriptingFieldPtr FindManagedField(ScriptingClassPtr klass, const char* name)
{
    // The search starts at the most derived class, so a field that hides a parent's field of the
    // same name wins. A null class gives null at once.
    for (ScriptingClassPtr c = klass; c != nullptr; c = scripting_class_get_parent(c))
    {
        std::vector<ScriptingFieldPtr> fields;
        scripting_class_get_fields(c, fields);
        for (ScriptingFieldPtr field : fields)
        {
            const char* fieldName = scripting_field_get_name(field);
            if (fieldName != nullptr && std::strcmp(fieldName, name) == 0)
                return field;
        }
    }
    return nullptr;
}

ScriptingClassPtr FieldClass(ScriptingFieldPtr field)
{
    ScriptingTypePtr type = scripting_field_get_type(field);
    return type != nullptr ? scripting_class_from_type(type) : nullptr;
}

bool IsEnumField(ScriptingFieldPtr field)
{
    ScriptingClassPtr klass = FieldClass(field);
    return klass != nullptr && scripting_class_is_valuetype(klass) && scripting_class_is_enum(klass);
}

// The field a dotted type-tree path names, each level looked up in the class of the level above.
ScriptingFieldPtr ResolveManagedPath(ScriptingClassPtr klass, const std::vector<const char*>& names)
{
    ScriptingFieldPtr field = nullptr;
    ScriptingClassPtr current = klass;
    for (const char* name : names)
    {
        // A level whose class is unknown cannot hold a further name, so the whole path fails
        // instead of returning the field above it.
        if (current == nullptr)
            return nullptr;
        field = FindManagedField(current, name);
        if (field == nullptr)
            return nullptr;
        current = FieldClass(field);
    }
    return field;
}

// An engine-object field of a script: a class type whose native type is neither a script nor the
// base Object (those could hold anything, so a curve cannot say what it stores).
const Vuruz::Type* ReferenceTypeOf(ScriptingFieldPtr field)
{
    ScriptingClassPtr klass = FieldClass(field);
    if (klass == nullptr || scripting_class_is_valuetype(klass))
        return nullptr;
    const Vuruz::Type* native = FindNativeTypeForScriptingClass(klass);
    if (native == nullptr || native == &TypeRecords::MonoBehaviour || native == &TypeRecords::Object)
        return nullptr;
    return native;
}

// The script counterpart of CollectNative. names is a stack with the path from the script down to
// the current node; each push is matched by a pop after the children, so it is back at its old
// size when the call returns.
void CollectScript(const TypeTreeIterator& first, uint32_t parentState, ScriptingClassPtr klass,
                   std::vector<const char*>& names, std::vector<AnimationPropertyEntry>& out)
{
    for (TypeTreeIterator it = first; !it.IsNull(); it = it.Next())
    {
        const uint32_t state = Append(parentState, ".", it.Name());
        names.push_back(it.Name());
        const uint32_t offset = static_cast<uint32_t>(it.GetByteOffset());
        // Native fields of the behaviour have offsets without the bit and get no entry, but their
        // children are still visited.
        if ((offset & kManagedOffsetBit) != 0)
        {
            int32_t kind = KindOf(it);
            const bool plain = kind == kBindFloat || kind == kBindBool || kind == kBindInt;
            if (plain && offset != 0xFFFFFFFFu)
            {
                bool keep = true;
                // The type tree shows enums as plain ints, so the managed field decides between
                // the two. An int whose path leads to no managed field is dropped.
                if (kind == kBindInt)
                {
                    ScriptingFieldPtr field = ResolveManagedPath(klass, names);
                    keep = field != nullptr;
                    if (keep && IsEnumField(field))
                        kind = kBindEnum;
                }
                if (keep)
                    out.push_back(AnimationPropertyEntry{Crc32End(state), offset & ~kManagedOffsetBit, kind, nullptr});
            }
            else if (!plain && names.size() == 1)
            {
                ScriptingFieldPtr field = FindManagedField(klass, it.Name());
                const Vuruz::Type* referenceType = field != nullptr ? ReferenceTypeOf(field) : nullptr;
                if (referenceType != nullptr)
                    out.push_back(AnimationPropertyEntry{Crc32End(state), scripting_field_get_offset(field),
                                                         kBindScriptObjectReference, referenceType});
            }
        }
        CollectScript(it.Children(), state, klass, names, out);
        names.pop_back();
    }
}

// One block: the header, then the entries sorted by hash.
AnimationPropertyTable* MakeTable(const void* key, const Vuruz::Type* type, std::vector<AnimationPropertyEntry>& entries)
{
    // Find does a binary search, so the order by hash must hold for as long as the table lives.
    std::sort(entries.begin(), entries.end(),
              [](const AnimationPropertyEntry& a, const AnimationPropertyEntry& b) { return a.hash < b.hash; });
    const size_t size = sizeof(AnimationPropertyTable) + sizeof(AnimationPropertyEntry) * entries.size();
    // Header and entries share one allocation, so a single free of the table releases both, and
    // the entries must not be freed or grown on their own.
    AnimationPropertyTable* table = static_cast<AnimationPropertyTable*>(VZ_MALLOC_ALIGNED(kMemAnimation, size, 8));
    table->key = key;
    table->type = type;
    table->count = static_cast<uint32_t>(entries.size());
    table->entries = reinterpret_cast<AnimationPropertyEntry*>(table + 1);
    if (!entries.empty())
        std::memcpy(table->entries, entries.data(), sizeof(AnimationPropertyEntry) * entries.size());
    return table;
}

void DropCachedScriptTables()
{
    // The callback may run when there is no cache, which is why null is tested.
    if (s_Cache != nullptr)
        s_Cache->DropScriptTables();
}

// Script tables are keyed by managed class: they go whenever the classes may go, so that a class
// made later at the same address never finds a stale table.
std::array<CallbackArray<>*, 3> ScriptTableDropNotifications()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    return {{&callbacks.releaseManagedCaches, &callbacks.engineCleanupObjectsDestroyed, &callbacks.beforeDomainUnload}};
}
} // namespace

const AnimationPropertyEntry* AnimationPropertyTable::Find(uint32_t hash) const
{
    const AnimationPropertyEntry* begin = entries;
    const AnimationPropertyEntry* end = entries + count;
    const AnimationPropertyEntry* found = std::lower_bound(
        begin, end, hash, [](const AnimationPropertyEntry& e, uint32_t h) { return e.hash < h; });
    // The lower bound may be the next larger hash, or the end in an empty table, so the hash is
    // compared before the entry counts as found.
    return found != end && found->hash == hash ? found : nullptr;
}

GenericAnimationBindingCache* GetGenericAnimationBindingCache()
{
    return s_Cache;
}

void CreateGenericAnimationBindingCache()
{
    // A second call changes nothing, so handlers and tables already in the cache are kept.
    if (s_Cache != nullptr)
        return;
    s_Cache = VZ_NEW(GenericAnimationBindingCache, kMemAnimation)();
    // Registered before the pointer is available to other callers, so the enabled flag is asked
    // first when a MonoBehaviour attribute is matched against the handlers.
    s_Cache->RegisterIAnimationBinding(&TypeRecords::MonoBehaviour, kMonoBehaviourBinding, &s_MonoBehaviourBinding);
    // The test keeps the drop function from being registered twice in the same array.
    for (CallbackArray<>* array : ScriptTableDropNotifications())
        if (!array->IsRegistered(&DropCachedScriptTables))
            array->Register(&DropCachedScriptTables);
}

void DestroyGenericAnimationBindingCache()
{
    if (s_Cache == nullptr)
        return;
    // The callbacks go first, so that none is left registered for a cache that is gone.
    for (CallbackArray<>* array : ScriptTableDropNotifications())
        if (array->IsRegistered(&DropCachedScriptTables))
            array->Unregister(&DropCachedScriptTables);
    VZ_DELETE(s_Cache, kMemAnimation);
    s_Cache = nullptr;
}

GenericAnimationBindingCache::GenericAnimationBindingCache()
    : m_CustomBindings(kCustomBindingCount, nullptr), m_IsActiveHash(HashPath("m_IsActive"))
{
}

GenericAnimationBindingCache::~GenericAnimationBindingCache()
{
    // Slots of types that were never bound are null, since the array is sized by the largest type
    // index used.
    for (AnimationPropertyTable* table : m_NativeTables)
        if (table != nullptr)
            VZ_FREE(kMemAnimation, table);
    DropScriptTables();
}

void GenericAnimationBindingCache::DropScriptTables()
{
    // Pointers returned by GetScriptTable end here. Bound curves hold addresses and kinds rather
    // than table entries, so they do not read the freed memory.
    for (AnimationPropertyTable* table : m_ScriptTables)
        VZ_FREE(kMemAnimation, table);
    m_ScriptTables.clear();
}

MonoBehaviour* GenericAnimationBindingCache::FindBehaviourByScript(GameObject& gameObject, int32_t scriptInstanceID)
{
    ScriptingClassPtr scriptClass = ScriptClassOf(scriptInstanceID);
    if (scriptClass == nullptr)
        return nullptr;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vuruz::Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.Is<MonoBehaviour>())
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
        ScriptingClassPtr klass = behaviour.GetClass();
        // The class is taken from the live instance when the behaviour itself does not report one.
        if (klass == nullptr)
            if (ScriptingObjectPtr instance = behaviour.GetInstance())
                klass = scripting_object_get_class(instance);
        // A behaviour of a derived class matches too, and the first match in component order wins
        // when several are present.
        if (klass != nullptr && ScriptingClassIsOrDerivesFrom(klass, scriptClass))
            return &behaviour;
    }
    return nullptr;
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
    // An empty path hashes to 0, which elsewhere marks the root object itself; see the path test
    // in BindGeneric.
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
    // Class set-up runs again after a clean-up: the same pair keeps its place in the order.
    for (const Registration& registration : m_CustomRegistrations)
        if (registration.type == type && registration.number == customBinding)
        {
            m_CustomBindings[static_cast<size_t>(customBinding)] = binding;
            return true;
        }
    // The order of registration is the order in which handlers are asked. A number has a single
    // handler, so registering it for a second type also replaces the handler used for the first.
    m_CustomRegistrations.push_back(Registration{type, customBinding});
    m_CustomBindings[static_cast<size_t>(customBinding)] = binding;
    return true;
}

void GenericAnimationBindingCache::UnregisterIAnimationBinding(const IAnimationBinding* binding)
{
    // The registrations stay in the list and only the handler is cleared, so the order survives a
    // later registration of the same pair. Until then the number is skipped when bindings are
    // created and binds nothing.
    for (IAnimationBinding*& registered : m_CustomBindings)
        if (registered == binding)
            registered = nullptr;
}

void GenericAnimationBindingCache::CreateGenericBinding(const char* path, const Vuruz::Type* type,
                                                        int32_t scriptInstanceID, const char* attribute,
                                                        bool isPPtrCurve, animcore::GenericBinding& out) const
{
    out = animcore::GenericBinding();
    out.path = HashPath(path);
    out.attribute = HashPath(attribute);
    // -1 stands for no type. Such a binding keeps its hashes, but no handler is asked about it.
    out.typeID = type != nullptr ? type->GetPersistentTypeID() : -1;
    out.script.SetInstanceID(scriptInstanceID);
    out.customType = 0;
    out.isPPtrCurve = isPPtrCurve ? 1 : 0;
    out.reserved = 0;
    if (type == nullptr)
        return;
    // Enum fields sample as integers: the clip builder keeps such curves discrete.
    if (!isPPtrCurve && attribute != nullptr && type->IsDerivedFrom(&TypeRecords::MonoBehaviour))
        if (ScriptingFieldPtr field = FindManagedField(ScriptClassOf(scriptInstanceID), attribute))
            out.reserved = IsEnumField(field) ? 1 : 0;
    if (!isPPtrCurve && type == &TypeRecords::Animator)
    {
        // An Animator attribute that names a human attribute is stored as its index instead of its
        // hash, so out.attribute may only be read together with customType.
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
        // A handler registered for a base type is also asked for the types derived from it.
        if (!type->IsDerivedFrom(registration.type))
            continue;
        IAnimationBinding* binding = m_CustomBindings[static_cast<size_t>(registration.number)];
        // The first handler to accept the attribute wins. If none does, customType stays 0 and the
        // property is later looked up in the offset tables.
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
    // Set first, so that each early return leaves the curve unbound; the other fields of out keep
    // what they held.
    out.bindType = kUnbound;
    // A stored number past the table binds nothing.
    if (!IsCustomNumber(binding.customType))
        return nullptr;
    const Vuruz::Type* type = Vuruz::Type::FindTypeByPersistentTypeID(binding.typeID);
    IAnimationBinding* custom = m_CustomBindings[binding.customType];
    Object* target = nullptr;
    // A script is found by its class, because one GameObject may carry several MonoBehaviours and
    // the type id alone does not tell them apart.
    if (type == &TypeRecords::MonoBehaviour)
        target = FindBehaviourByScript(gameObject, binding.script.GetInstanceID());
    else if (type != nullptr)
        target = gameObject.QueryComponentByType(type);
    if (target == nullptr || custom == nullptr)
        return nullptr;
    // The handler works on a local copy that already names the target and the handler. It may
    // change the curve, and out takes the result only when the handler returns a type.
    BoundCurve prefilled;
    prefilled.bindType = binding.customType;
    prefilled.customBinding = custom;
    prefilled.targetObject = target;
    const Vuruz::Type* result = custom->BindValue(*target, binding, prefilled);
    // The stored bindType is the custom number, unless the handler changed it. The Get and Set
    // functions have no case for such numbers and pass them on to customBinding.
    if (result != nullptr)
        out = prefilled;
    return result;
}

const AnimationPropertyTable* GenericAnimationBindingCache::GetNativeTable(Object& component, const Vuruz::Type* type)
{
    const size_t index = type->GetRuntimeTypeIndex();
    // Grows to the type's index on demand; new slots are null, meaning not built yet. With index
    // 40 and 10 slots, it becomes 41 slots.
    if (m_NativeTables.size() <= index)
        m_NativeTables.resize(index + 1, nullptr);
    if (m_NativeTables[index] != nullptr)
        return m_NativeTables[index];

    // The table is built from the first component that is bound and then reused for the type until
    // the cache is destroyed. This works because offsets count from the start of the object and
    // not from this instance.
    TypeTree tree;
    GenerateTypeTree(component, tree, kNoTransferInstructionFlags);
    std::vector<AnimationPropertyEntry> entries;
    CollectNative(tree.Root().Children(), 0xFFFFFFFFu, entries);
    AnimationPropertyTable* table = MakeTable(nullptr, type, entries);
    m_NativeTables[index] = table;
    return table;
}

const AnimationPropertyTable* GenericAnimationBindingCache::GetScriptTable(MonoBehaviour& behaviour,
                                                                           ScriptingObjectPtr instance)
{
    ScriptingClassPtr klass = scripting_object_get_class(instance);
    // The key is the instance's exact class, so a derived script gets a table of its own even when
    // it was found through a base script.
    for (AnimationPropertyTable* table : m_ScriptTables)
        if (table->key == klass)
            return table;

    // The tree is generated with the instance known, so that its fields carry managed offsets.
    TypeTree tree(kMemTypeTree);
    TypeTreeGenerateTransfer transfer(tree, kNoTransferInstructionFlags);
    transfer.SetNativeObject(&behaviour, behaviour.GetType()->GetSize());
    transfer.SetManagedObject(instance, static_cast<int32_t>(scripting_class_instance_size(klass)));
    behaviour.Transfer(transfer);
    std::vector<AnimationPropertyEntry> entries;
    std::vector<const char*> names;
    CollectScript(tree.Root().Children(), 0xFFFFFFFFu, klass, names, entries);
    AnimationPropertyTable* table = MakeTable(klass, behaviour.GetType(), entries);
    // Only pointers are stored, so growth of the vector does not move tables handed out earlier.
    m_ScriptTables.push_back(table);
    return table;
}

const Vuruz::Type* GenericAnimationBindingCache::BindScript(const animcore::GenericBinding& binding,
                                                            GameObject& gameObject, BoundCurve& out)
{
    MonoBehaviour* behaviour = FindBehaviourByScript(gameObject, binding.script.GetInstanceID());
    ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    // Without a managed instance there is no memory to point into, so the curve stays unbound even
    // if the behaviour exists.
    if (instance == nullptr)
    {
        out.bindType = kUnbound;
        return nullptr;
    }
    const AnimationPropertyTable* table = GetScriptTable(*behaviour, instance);
    const AnimationPropertyEntry* entry = table->Find(binding.attribute);
    const Vuruz::Type* result = entry != nullptr ? TypeOfHit(*entry, binding.isPPtrCurve != 0) : nullptr;
    if (result == nullptr)
    {
        // Cleared completely, so that no address from an earlier bind is left in a curve that
        // failed.
        out = BoundCurve();
        return nullptr;
    }
    // A raw address inside the managed instance: the curve has to be bound again once that
    // instance is replaced.
    out.targetPtr = reinterpret_cast<char*>(instance) + entry->offset;
    out.bindType = entry->kind;
    out.customBinding = nullptr;
    out.targetObject = behaviour;
    return result;
}

const Vuruz::Type* GenericAnimationBindingCache::BindGeneric(const animcore::GenericBinding& binding, Transform& transform,
                                                             BoundCurve& out)
{
    GameObject& gameObject = transform.GetGameObject();
    // A custom number takes priority over the type, because the attribute may then hold something
    // other than a name hash, such as an index.
    if (binding.customType != 0)
        return BindCustom(binding, gameObject, out);
    const Vuruz::Type* type = Vuruz::Type::FindTypeByPersistentTypeID(binding.typeID);
    if (type == &TypeRecords::GameObject)
    {
        // The root's own active flag is never animated: it would switch the Animator off.
        if (binding.attribute != m_IsActiveHash || binding.path == 0)
            return nullptr;
        out = BoundCurve();
        // There is no address for the active flag; reads and writes go through the GameObject's
        // own functions.
        out.bindType = kBindGameObjectActive;
        out.targetObject = &gameObject;
        return &TypeRecords::PseudoType_bool;
    }
    // Only the value type is reported and nothing is written to out, as no memory of the Animator
    // is bound here.
    if (type == &TypeRecords::Animator)
        return &TypeRecords::PseudoType_float;
    if (type == &TypeRecords::MonoBehaviour)
        return BindScript(binding, gameObject, out);
    if (type == nullptr)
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
    // The offset counts from the start of the component, the same base the type tree used when the
    // table was built.
    out.targetPtr = reinterpret_cast<char*>(component) + entry->offset;
    out.bindType = entry->kind;
    out.customBinding = nullptr;
    out.targetObject = component;
    return result;
}

// The narrower form of BindGeneric: it accepts custom numbers and script fields, and leaves
// GameObject flags and native component fields unbound.
const Vuruz::Type* GenericAnimationBindingCache::BindScriptOrCustom(const animcore::GenericBinding& binding,
                                                                    Transform& transform, BoundCurve& out)
{
    if (binding.customType != 0)
        return BindCustom(binding, transform.GetGameObject(), out);
    if (Vuruz::Type::FindTypeByPersistentTypeID(binding.typeID) == &TypeRecords::MonoBehaviour)
        return BindScript(binding, transform.GetGameObject(), out);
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
            // Bools are read as one byte, and any value other than zero gives 1.
            return *static_cast<const uint8_t*>(bound.targetPtr) != 0 ? 1.0f : 0.0f;
        case kBindGameObjectActive:
            return static_cast<GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0f : 0.0f;
        case kBindInt:
        case kBindEnum:
            // Integers beyond 2^24 in size may lose their low digits as a float: 16777217 reads as
            // 16777216.
            return static_cast<float>(*static_cast<const int32_t*>(bound.targetPtr));
        default:
            // Custom numbers arrive here. An unbound curve without a handler reads as 0.
            return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

// Returns true only when a value written straight to memory differs from the old one. Active flags
// and custom handlers return false, whatever they changed.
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
            // Values within 0.001 of zero count as false, so small blending remainders do not
            // switch a flag on: 0.0005 gives 0, while 0.5 and -1 give 1.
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
            // The cast cuts towards zero, so negative values are first moved down by almost 1. For
            // -2.6 the sum is -2.1, then about -3.1, and the cast gives -3.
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

int32_t GenericAnimationBindingCache::GetPPtrValue(const BoundCurve& bound)
{
    // The field holds a managed wrapper, while curves work with instance IDs, so the ID is read
    // from the wrapper.
    if (bound.bindType == kBindScriptObjectReference)
        return GetInstanceIDFromScriptingWrapper(*static_cast<ScriptingObjectPtr*>(bound.targetPtr));
    return bound.customBinding != nullptr ? bound.customBinding->GetPPtrValue(bound) : 0;
}

bool GenericAnimationBindingCache::SetPPtrValue(const BoundCurve& bound, int32_t instanceID)
{
    if (bound.bindType != kBindScriptObjectReference)
    {
        if (bound.customBinding != nullptr)
            bound.customBinding->SetPPtrValue(bound, instanceID);
        return false;
    }
    // ID 0 and an ID that resolves to no object both store null, which clears the field.
    Object* object = instanceID != 0 ? static_cast<Object*>(PPtr<Object>(instanceID)) : nullptr;
    ScriptingObjectPtr wrapper = object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
    ScriptingObjectPtr& stored = *static_cast<ScriptingObjectPtr*>(bound.targetPtr);
    // Compares the references themselves, so writing the same wrapper again reports no change.
    const bool changed = stored != wrapper;
    stored = wrapper;
    return changed;
}

// Scores each transform under root as a possible avatar root and returns the best, or null when
// nothing matches. With a transform hierarchy, the score is the number of skeleton nodes found by
// path below the candidate; without one, it is the number of name hashes that match its direct
// children.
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
            // Matching starts with an empty path at node 0, so the candidate stands for the
            // skeleton's root: its own name is not compared and it adds nothing to the score.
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
        // Only a strictly higher score replaces the best, so on a tie the transform that comes
        // first in pre-order is kept.
        if (score > bestScore)
        {
            bestScore = score;
            best = &candidate;
        }
        // After candidate i only n - 1 - i transforms remain, and a later candidate has fewer than
        // that below it. With n = 10 and i = 2, a score of 7 ends the search, since candidate 3
        // has at most 6 descendants.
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
