/*
 * Keeps a table of managed engine types whose rows, names and functions are built at compile time
 * and whose classes are resolved at run time. Static construction links one node for the registry
 * and one per row; the static initialisation pass then creates the registry and registers each
 * row's functions with it, and those functions fill or empty the row's state. The row index ties
 * everything together: rows, states, register functions and identities all use the same one.
 * Registration needs the registry to exist, so its node has to run first.
 */
#include "Runtime/Scripting/ScriptingTypeProxies.h"
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingTypeProxyRegistry.h"

namespace
{
struct ProxyRow
{
    const char* assembly;
    const char* namespaze;
    const char* declaringType;
    const char* typeName;
    uint32_t elementSize;
};

// The list is included with this macro defined, so each entry becomes one initialiser of kRows. A
// module written as Core gives the assembly "VuruzEngine.CoreModule.dll".
#define SCRIPTING_TYPE_PROXY(module, namespaze, declaringType, typeName, elementSize)                                  \
    {"VuruzEngine." #module "Module.dll", namespaze, declaringType, typeName, elementSize},
constexpr ProxyRow kRows[] = {
#include "Runtime/Scripting/ScriptingTypeProxyList.inc"
};
#undef SCRIPTING_TYPE_PROXY
constexpr size_t kProxyCount = sizeof(kRows) / sizeof(kRows[0]);

// Usable in constant expressions, where std::strcmp is not. The loop stops at the first difference
// or at the end of a, so "ab" against "abc" ends by comparing the terminator with 'c' and gives
// false.
constexpr bool TextEquals(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b)
    {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Nested types are passed over, so one with the same simple name cannot be taken for the top-level
// type. A miss gives kProxyCount, one past the last row, which the assertion below turns into a
// build error.
constexpr size_t FindRow(const char* assembly, const char* namespaze, const char* typeName)
{
    for (size_t i = 0; i < kProxyCount; ++i)
        if (TextEquals(kRows[i].assembly, assembly) && TextEquals(kRows[i].namespaze, namespaze) &&
            TextEquals(kRows[i].typeName, typeName) && kRows[i].declaringType[0] == '\0')
            return i;
    return kProxyCount;
}

constexpr size_t kGUIStyleRow = FindRow("VuruzEngine.IMGUIModule.dll", "VuruzEngine", "GUIStyle");
constexpr size_t kGUIContentRow = FindRow("VuruzEngine.IMGUIModule.dll", "VuruzEngine", "GUIContent");
constexpr size_t kEngineObjectRow = FindRow("VuruzEngine.CoreModule.dll", "VuruzEngine", "Object");
static_assert(kGUIStyleRow < kProxyCount && kGUIContentRow < kProxyCount && kEngineObjectRow < kProxyCount,
              "the proxies native code reads are listed");

// "::Scripting::" + namespace with "::" for "." + "::" + declaring type and "::" + name + "Proxy";
// a generic definition's grave accent becomes "_".
constexpr size_t ProxyNameLength(const ProxyRow& row)
{
    // Has to count exactly what MakeProxyName writes, because the result sizes its buffer. For
    // GUIContent in VuruzEngine the sum is 18 + 11 + 2 + 10 = 41 characters, and the text array
    // adds one for the terminator.
    size_t length = 13 + 5; // "::Scripting::", "Proxy"
    for (const char* c = row.namespaze; *c != '\0'; ++c)
        length += *c == '.' ? 2 : 1;
    if (row.namespaze[0] != '\0')
        length += 2;
    for (const char* c = row.declaringType; *c != '\0'; ++c)
        ++length;
    if (row.declaringType[0] != '\0')
        length += 2;
    for (const char* c = row.typeName; *c != '\0'; ++c)
        ++length;
    return length;
}

template <size_t N> struct ProxyNameText
{
    char text[N + 1];
};

template <size_t N> constexpr ProxyNameText<N> MakeProxyName(const ProxyRow& row)
{
    ProxyNameText<N> name{};
    size_t at = 0;
    auto append = [&name, &at](const char* text)
    {
        for (; *text != '\0'; ++text)
            name.text[at++] = *text;
    };
    append("::Scripting::");
    for (const char* c = row.namespaze; *c != '\0'; ++c)
    {
        if (*c == '.')
            append("::");
        else
            name.text[at++] = *c;
    }
    if (row.namespaze[0] != '\0')
        append("::");
    if (row.declaringType[0] != '\0')
    {
        append(row.declaringType);
        append("::");
    }
    // Only the type name has its grave accent replaced: "VuruzEvent`1" becomes "VuruzEvent_1".
    for (const char* c = row.typeName; *c != '\0'; ++c)
        name.text[at++] = *c == '`' ? '_' : *c;
    append("Proxy");
    name.text[at] = '\0';
    return name;
}

// Holding the text in a static member gives it storage for the whole run, so the pointers handed
// to the registry and kept in kIdentities stay valid.
template <size_t I> struct ProxyName
{
    static constexpr ProxyNameText<ProxyNameLength(kRows[I])> value =
        MakeProxyName<ProxyNameLength(kRows[I])>(kRows[I]);
};

// Indexed by GUIContentProxyField together with g_GUIContentProxyFields, so the order here must
// follow the enum.
const char* const kGUIContentManagedNames[kGUIContentFieldCount] = {"m_Text", "m_Image", "m_Tooltip"};
const char* const kEngineObjectManagedName = "m_CachedPtr";

void ResetField(CachedScriptingField& field)
{
    field.offset = -1;
    field.field = nullptr;
}

// The look-up uses managedName, such as "m_Text"; the name stored in the field, "Text", plays no
// part in it.
void ResolveField(CachedScriptingField& field, ScriptingClassPtr klass, const char* managedName)
{
    field.field = scripting_class_get_field_from_name(klass, managedName);
    // Our managed modules always define these; a class without one keeps it unresolved.
    field.offset = field.field != nullptr ? static_cast<int32_t>(scripting_field_get_offset(field.field)) : -1;
}

// Just two rows own cached fields; for other rows this does nothing. ResolveCachedFields makes the
// same choice, so a row added to one must be added to the other.
void ResetCachedFields(size_t index)
{
    if (index == kGUIContentRow)
        for (CachedScriptingField& field : g_GUIContentProxyFields)
            ResetField(field);
    else if (index == kEngineObjectRow)
        ResetField(g_EngineObjectProxyCachedPtr);
}

void ResolveCachedFields(size_t index, ScriptingClassPtr klass)
{
    if (index == kGUIContentRow)
        for (int i = 0; i < kGUIContentFieldCount; ++i)
            ResolveField(g_GUIContentProxyFields[i], klass, kGUIContentManagedNames[i]);
    else if (index == kEngineObjectRow)
        ResolveField(g_EngineObjectProxyCachedPtr, klass, kEngineObjectManagedName);
}

void ResetProxy(size_t index)
{
    ScriptingTypeProxyState& state = g_ScriptingTypeProxies[index];
    state.klass = nullptr;
    state.arrayHandle.Release();
    ResetCachedFields(index);
}

// "Outer/Inner" without a formatted print; an over-long pair is cut as snprintf cuts it.
void JoinNestedPath(char* path, size_t size, const char* outer, const char* inner)
{
    const size_t outerLength = std::strlen(outer);
    const size_t innerLength = std::strlen(inner);
    const size_t total = outerLength + 1 + innerLength;
    // The total counts the slash but not the terminator, so equality is already too long. With a
    // size of 256, lengths 200 and 54 make 255 and are copied, terminator included; 200 and 55
    // make 256 and take the cutting path.
    if (total >= size)
    {
        std::snprintf(path, size, "%s/%s", outer, inner);
        return;
    }
    std::memcpy(path, outer, outerLength);
    path[outerLength] = '/';
    std::memcpy(path + outerLength + 1, inner, innerLength + 1);
}

void InitializeProxy(size_t index)
{
    // The passes alternate; a second initialise without a clean-up between would otherwise leave
    // its earlier handle (and array) alive for good.
    ResetProxy(index);
    const ProxyRow& row = kRows[index];
    ScriptingTypeProxyState& state = g_ScriptingTypeProxies[index];
    // A nested type is looked up by its path from the outermost type ("FixedUpdate/ClearLines"): its own
    // simple name is not unique (ClearLines is nested in EarlyUpdate too), and under it the first wins.
    if (row.declaringType[0] != '\0')
    {
        char path[256];
        JoinNestedPath(path, sizeof(path), row.declaringType, row.typeName);
        state.klass = GetScriptingClassByName(row.assembly, row.namespaze, path);
    }
    else
        state.klass = GetScriptingClassByName(row.assembly, row.namespaze, row.typeName);
    // The reset above has already emptied the handle and the cached fields, so returning here
    // leaves a consistent missing state.
    if (state.klass == nullptr)
        return;
    ScriptingArrayPtr array = scripting_array_new(state.klass, row.elementSize, 0);
    // The strong handle keeps the empty array from being collected until ResetProxy releases it.
    state.arrayHandle.AcquireStrong(reinterpret_cast<ScriptingObjectPtr>(array));
    ResolveCachedFields(index, state.klass);
}

// The registry is given function pointers that carry no index, so the row is fixed as a template
// argument. CleanupProxy and RegisterProxy do the same.
template <size_t I> void InitializeProxy()
{
    InitializeProxy(I);
}

template <size_t I> void CleanupProxy()
{
    ResetProxy(I);
}

template <size_t I> void RegisterProxy(void*)
{
    RegisterScriptingTypeProxy(GetScriptingTypeProxyRegistry(), ProxyName<I>::value.text, &InitializeProxy<I>,
                               &CleanupProxy<I>);
}

// Expands to one function address per row in row order, so entry i registers row i.
template <size_t... I>
constexpr std::array<StaticInitFunction, sizeof...(I)> MakeRegisterFunctions(std::index_sequence<I...>)
{
    return {{&RegisterProxy<I>...}};
}

template <size_t... I>
constexpr std::array<ScriptingTypeProxyIdentity, sizeof...(I)> MakeIdentities(std::index_sequence<I...>)
{
    return {{ScriptingTypeProxyIdentity{ProxyName<I>::value.text, kRows[I].assembly, kRows[I].namespaze,
                                        kRows[I].declaringType, kRows[I].typeName, kRows[I].elementSize}...}};
}

constexpr std::array<StaticInitFunction, kProxyCount> kRegisterFunctions =
    MakeRegisterFunctions(std::make_index_sequence<kProxyCount>());
constexpr std::array<ScriptingTypeProxyIdentity, kProxyCount> kIdentities =
    MakeIdentities(std::make_index_sequence<kProxyCount>());

ScriptingTypeProxyRegistry* s_Registry = nullptr;
StaticInitNode s_RegistryNode;

void CreateRegistryNode(void*)
{
    CreateScriptingTypeProxyRegistry();
}

void DestroyRegistryNode(void*)
{
    DestroyScriptingTypeProxyRegistry();
}
} // namespace

ScriptingTypeProxyState g_ScriptingTypeProxies[kProxyCount];
// The row numbers are known only where the list is compiled in; these copies let other files index
// the state array without it.
const size_t kGUIStyleProxy = kGUIStyleRow;
const size_t kGUIContentProxy = kGUIContentRow;
const size_t kEngineObjectProxy = kEngineObjectRow;
CachedScriptingField g_GUIContentProxyFields[kGUIContentFieldCount] = {
    {-1, "Text", nullptr}, {-1, "Image", nullptr}, {-1, "Tooltip", nullptr}};
CachedScriptingField g_EngineObjectProxyCachedPtr = {-1, "CachedPtr", nullptr};

namespace
{
// Links the registry's node and one node per proxy at program start; every proxy starts empty.
// The nodes leave the list at process exit.
struct ProxyNodes
{
    ProxyNodes()
    {
        RegisterStaticInitAndCleanup(s_RegistryNode, &CreateRegistryNode, &DestroyRegistryNode, -1);
        for (size_t i = 0; i < kProxyCount; ++i)
        {
            ScriptingTypeProxyState& state = g_ScriptingTypeProxies[i];
            state.klass = nullptr;
            state.arrayHandle.Acquire(nullptr, kGCHandleNone);
            ResetCachedFields(i);
            // A proxy's node has no clean-up function of its own, since the registry is deleted as
            // a whole by its own node.
            RegisterStaticInitAndCleanup(state.node, kRegisterFunctions[i], nullptr, 0);
        }
    }
    ~ProxyNodes()
    {
        for (size_t i = 0; i < kProxyCount; ++i)
            UnregisterStaticInitAndCleanup(g_ScriptingTypeProxies[i].node);
        UnregisterStaticInitAndCleanup(s_RegistryNode);
    }
};
// Must stay below the arrays and nodes it touches. Objects in one source file are constructed in
// order of definition and destroyed in reverse, so the nodes are ready when this links them and
// still exist when it unlinks them.
ProxyNodes s_ProxyNodes;
} // namespace

size_t GetScriptingTypeProxyCount()
{
    return kProxyCount;
}

const ScriptingTypeProxyIdentity& GetScriptingTypeProxyIdentity(size_t index)
{
    // The index must be below GetScriptingTypeProxyCount().
    return kIdentities[index];
}

void CreateScriptingTypeProxyRegistry()
{
    s_Registry = VZ_NEW_ALIGNED(ScriptingTypeProxyRegistry, kMemScriptingNativeRuntime, 8)();
}

void DestroyScriptingTypeProxyRegistry()
{
    // Together with clearing the pointer below, this makes a destroy without a registry, or a
    // second one in a row, do nothing.
    if (s_Registry == nullptr)
        return;
    VZ_DELETE(s_Registry, kMemScriptingNativeRuntime);
    s_Registry = nullptr;
}

ScriptingTypeProxyRegistry* GetScriptingTypeProxyRegistry()
{
    return s_Registry;
}
