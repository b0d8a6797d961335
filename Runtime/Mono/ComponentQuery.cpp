/*
 * Answers scripts' component queries. The requested class is first classified as native, script or
 * interface, which decides how Matches tests a component; ComponentSearch then walks one object,
 * its parents or its children and collects native pointers. Managed wrappers are requested only
 * after the search has ended without an exception, and go back as a single object, a new array or
 * the contents of a caller's list. GetComponentFastPath bypasses the search for native types and
 * otherwise builds a single-result query.
 */
#include "Runtime/Mono/ComponentQuery.h"
#include <cstddef>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
// The core library's List`1 as the engine writes it.
struct ManagedListLayout
{
    // The fields are read and written straight in the managed object's memory, so their order and
    // sizes must match the managed class exactly; the assertions below pin the offsets.
    ScriptingObject header;
    ScriptingArray* items;
    int32_t size;
    int32_t version;
};
static_assert(offsetof(ManagedListLayout, items) == kScriptingObjectHeaderSize, "items follow the header");
static_assert(offsetof(ManagedListLayout, size) == 24 && offsetof(ManagedListLayout, version) == 28,
              "size and version follow the items");

const char kUnfinishedHierarchyMessage[] =
    "Accessing game object transform hiearchy before loading of scene has completed. This is not allowed.";

// The script class of a hosted behaviour; a behaviour whose managed instance was never made has none.
ScriptingClassPtr ScriptClassOf(const MonoBehaviour& behaviour)
{
    return behaviour.GetInstance() != nullptr ? behaviour.GetClass() : nullptr;
}

bool Matches(const ComponentQueryType& type, const ComponentPair& pair)
{
    // A slot whose component failed to load stays in the list empty.
    if (pair.component == nullptr)
        return false;
    // Native types are decided from the stored type index alone, without looking at the
    // component's script class.
    if (type.kind == kComponentQueryNative)
        return Vuruz::Type::IsDerivedFrom(pair.typeIndex, type.nativeType);
    // Guards the casts below: a component may be treated as a MonoBehaviour only when its type
    // derives from it.
    const bool hosted = Vuruz::Type::IsDerivedFrom(pair.typeIndex, &TypeRecords::MonoBehaviour);
    if (type.kind == kComponentQueryScript)
        return hosted && scripting_class_has_parent(ScriptClassOf(*static_cast<MonoBehaviour*>(pair.component)),
                                                    type.klass);
    // Native components can satisfy an interface too, through the managed class registered for
    // their type. Without a manager that class is unknown and they do not match.
    ScriptingClassPtr klass = nullptr;
    if (hosted)
        klass = ScriptClassOf(*static_cast<MonoBehaviour*>(pair.component));
    else if (MonoManager* manager = GetMonoManagerPtr())
        klass = manager->GetScriptingClassForNativeType(pair.component->GetType());
    return klass != nullptr && scripting_class_is_subclass_of(klass, type.klass);
}

// One search over one query. It keeps references to the query and the type, so both must outlive
// it, and the results it hands out point into its own storage and end with it. Run is meant to be
// called once, since nothing resets the count or the stop flag.
class ComponentSearch
{
public:
    ComponentSearch(const ComponentQuery& query, const ComponentQueryType& type)
        : m_Query(query), m_Type(type), m_Found(nullptr), m_Count(0), m_Spill(kMemTempAlloc),
          m_Exception(nullptr),
          m_Stopped(false)
    {
    }

    void Run()
    {
        GameObject* start = m_Query.gameObject;
        if (start == nullptr)
            return;
        // Without recursion the direction and includeInactive play no part: the object is searched
        // even when inactive.
        if (!m_Query.recursive)
            SearchOne(*start);
        else if (m_Query.direction == ComponentQuery::kParents)
            SearchParents(*start);
        else if (m_Query.direction == ComponentQuery::kChildren)
        {
            // The starting object is searched whatever its state; only children are skipped.
            SearchOne(*start);
            if (!m_Stopped)
                SearchChildren(*start);
        }
    }

    Vuruz::Component* GetFound() const { return m_Found; }
    // Up to eight results lie in the inline array; from the ninth on the spill array holds all of
    // them, so the caller sees one contiguous block either way.
    Vuruz::Component* const* GetResults() const { return m_Count <= kInline ? m_Inline : m_Spill.data(); }
    size_t GetResultCount() const { return m_Count; }
    ScriptingExceptionPtr GetException() const { return m_Exception; }

private:
    void SearchOne(const GameObject& gameObject)
    {
        for (const ComponentPair& pair : gameObject.GetComponentContainer())
        {
            if (!Matches(m_Type, pair))
                continue;
            // The first match in container order ends the whole search, not just this object.
            if (m_Query.single)
            {
                m_Found = pair.component;
                m_Stopped = true;
                return;
            }
            Add(pair.component);
        }
    }

    void Add(Vuruz::Component* component)
    {
        if (m_Count < kInline)
        {
            m_Inline[m_Count++] = component;
            return;
        }
        // The ninth result moves the first eight over before it is appended, which keeps the order
        // found. Room for 32 is reserved first, so filling up to that count needs no further
        // growth.
        if (m_Spill.empty())
        {
            m_Spill.reserve(4 * kInline);
            m_Spill.assign(m_Inline, m_Inline + kInline);
        }
        m_Spill.push_back(component);
        ++m_Count;
    }

    void SearchParents(GameObject& start)
    {
        // The walk begins with the starting object itself. An inactive object is passed over when
        // inactive ones are excluded, but its parents are still visited.
        for (GameObject* gameObject = &start; gameObject != nullptr && !m_Stopped;)
        {
            if (m_Query.includeInactive || gameObject->IsActive())
                SearchOne(*gameObject);
            Vuruz::Component* parent = GetHierarchyParent(gameObject->GetTransformPtr());
            gameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        }
    }

    void SearchChildren(const GameObject& gameObject)
    {
        Vuruz::Component* transform = gameObject.GetTransformPtr();
        // Children are visited depth first: a child's own components come before those of its
        // descendants, and both before the next sibling. The order of the results follows from
        // this.
        const size_t count = GetHierarchyChildCount(transform);
        for (size_t i = 0; i < count && !m_Stopped; ++i)
        {
            Vuruz::Component* childTransform = GetTransformHierarchyHooks().getChild(transform, i);
            GameObject* child = childTransform != nullptr ? childTransform->GetGameObjectPtr() : nullptr;
            if (child == nullptr)
            {
                // A scene still loading has transforms whose game objects are not attached yet.
                m_Exception = CreateInvalidOperationException("%s", kUnfinishedHierarchyMessage);
                // Ends the loops at every level of the recursion. Results found so far are
                // discarded, as the caller checks the exception before using them.
                m_Stopped = true;
                return;
            }
            // Active in the hierarchy: below an inactive starting object every child is skipped,
            // and an inactive child is skipped with its whole subtree.
            if (!m_Query.includeInactive && !child->IsActive())
                continue;
            SearchOne(*child);
            if (!m_Stopped)
                SearchChildren(*child);
        }
    }

    const ComponentQuery& m_Query;
    const ComponentQueryType& m_Type;
    Vuruz::Component* m_Found;
    // Most searches find a handful: those stay off the heap.
    static constexpr size_t kInline = 8;
    // Left uninitialised; only the first m_Count entries are meaningful, and only while m_Count is
    // at most kInline.
    Vuruz::Component* m_Inline[kInline];
    size_t m_Count;
    dynamic_array<Vuruz::Component*> m_Spill;
    ScriptingExceptionPtr m_Exception;
    // Set by the first hit of a single query or by an exception; the walks test it before going
    // on.
    bool m_Stopped;
};

void SetArrayElement(ScriptingArray* array, size_t index, ScriptingObjectPtr value)
{
    *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(array, sizeof(ScriptingObjectPtr), index)) =
        value;
}

ScriptingObjectPtr ProduceResult(const ComponentQuery& query, ScriptingClassPtr askedClass,
                                 Vuruz::Component* const* results, size_t count)
{
    ScriptingClassPtr elementClass = askedClass;
    // An untyped query gets an array of the Component class whatever class was asked for; the
    // asked class is used when Component is not available.
    if (!query.typedResult)
    {
        ScriptingClassPtr component = GetCoreScriptingClasses().component;
        if (component != nullptr)
            elementClass = component;
    }
    if (query.resultList == nullptr)
    {
        // No results still give an array, of length zero, rather than null.
        ScriptingArray* array = scripting_array_new(elementClass, sizeof(ScriptingObjectPtr), count);
        for (size_t i = 0; i < count; ++i)
            SetArrayElement(array, i, GetOrCreateScriptingWrapper(results[i]));
        return reinterpret_cast<ScriptingObjectPtr>(array);
    }

    ManagedListLayout* list = reinterpret_cast<ManagedListLayout*>(query.resultList);
    // A large enough array is reused. With ten slots and three results, slots 0 to 2 are filled, 3
    // to 9 are set to null and the size becomes 3. A new array has exactly count slots, so nothing
    // is left to clear.
    if (list->items == nullptr || scripting_array_length(list->items) < static_cast<int64_t>(count))
        list->items = scripting_array_new(elementClass, sizeof(ScriptingObjectPtr), count);
    const size_t length = static_cast<size_t>(scripting_array_length(list->items));
    for (size_t i = 0; i < count; ++i)
        SetArrayElement(list->items, i, GetOrCreateScriptingWrapper(results[i]));
    // Slots past the results must not keep old components reachable or visible.
    for (size_t i = count; i < length; ++i)
        SetArrayElement(list->items, i, nullptr);
    list->size = static_cast<int32_t>(count);
    // The managed list's enumerators compare this number, so a loop running over the list notices
    // that its contents changed.
    ++list->version;
    // The results are in the caller's list, so there is nothing to return.
    return nullptr;
}
} // namespace

ComponentQueryType ClassifyComponentQueryType(ScriptingClassPtr klass)
{
    // Script is the fallback kind, and also what a null class gets.
    ComponentQueryType type = {kComponentQueryScript, klass, nullptr};
    if (klass == nullptr)
        return type;
    // The native type is looked up first and wins over the interface test. Without a manager it
    // stays null, and the class can only be an interface or a script type.
    if (MonoManager* manager = GetMonoManagerPtr())
        type.nativeType = manager->GetNativeTypeForClass(klass);
    if (type.nativeType != nullptr)
        type.kind = kComponentQueryNative;
    else if (scripting_class_is_interface(klass))
        type.kind = kComponentQueryInterface;
    return type;
}

// The exception slot is written only on failure, so the caller must set it to null beforehand. A
// null result alone does not mean failure, since filling a list returns null as well.
ScriptingObjectPtr GetComponentsImplementation(const ComponentQuery& query, ScriptingExceptionPtr* exception)
{
    if (query.type == nullptr)
    {
        *exception = CreateArgumentException("Type cannot be null.");
        return nullptr;
    }
    // No class initialiser runs here: the search reads only the class's relations.
    ScriptingClassPtr klass = scripting_class_from_type_object(query.type);
    const ComponentQueryType type = ClassifyComponentQueryType(klass);
    ComponentSearch search(query, type);
    search.Run();
    if (search.GetException() != nullptr)
    {
        *exception = search.GetException();
        return nullptr;
    }
    // A single query returns here, so its resultList is not used.
    if (query.single)
        return GetOrCreateScriptingWrapper(search.GetFound());
    return ProduceResult(query, klass, search.GetResults(), search.GetResultCount());
}

ScriptingObjectPtr GetComponentsImplementationRaising(const ComponentQuery& query)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = GetComponentsImplementation(query, &exception);
    // Raised only after the search has been destroyed, so leaving this function abruptly skips
    // none of its destructors.
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}

ScriptingObjectPtr GetComponentFastPath(GameObject& gameObject, ScriptingObjectPtr type)
{
    const ComponentQueryType classified =
        ClassifyComponentQueryType(type != nullptr ? scripting_class_from_type_object(type) : nullptr);
    // Native types are answered by the game object itself. A null type is classified as script and
    // so falls through to the query below, which raises the argument exception.
    if (classified.kind == kComponentQueryNative)
        return GetOrCreateScriptingWrapper(gameObject.QueryComponentByType(classified.nativeType));
    ComponentQuery query = {};
    query.gameObject = &gameObject;
    query.type = type;
    query.resultList = nullptr;
    query.recursive = false;
    query.single = true;
    // This and the direction have no effect while recursive is false; they only give the fields
    // definite values.
    query.includeInactive = true;
    query.direction = ComponentQuery::kChildren;
    query.typedResult = true;
    return GetComponentsImplementationRaising(query);
}
