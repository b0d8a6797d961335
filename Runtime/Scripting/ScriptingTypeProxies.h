#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

class ScriptingTypeProxyRegistry;

// Type proxies: for each managed engine type of ScriptingTypeProxyList.inc, the managed class
// resolved once at the scripting manager's after-load (through the registry's initialise pass) and
// forgotten at its destruction, so that native code reads a class or a field offset without a
// look-up by name. Main thread only.

// A field a proxy resolves with its class; offset from the start of the object, header included.
struct CachedScriptingField
{
    int32_t offset; // -1 while unresolved
    const char* name;
    ScriptingFieldPtr field;
};

// One proxy's state. Resolved: class set and a strong handle on an empty array of the class.
// Missing (class not found) and before initialisation: class null, handle empty.
struct ScriptingTypeProxyState
{
    ScriptingClassPtr klass;
    ScriptingGCHandle arrayHandle;
    StaticInitNode node;
};

// What defines a proxy, as the list gives it.
struct ScriptingTypeProxyIdentity
{
    const char* name; // "::Scripting::VuruzEngine::GUIContentProxy"
    const char* assembly;
    const char* namespaze;
    const char* declaringType; // empty for a type that is not nested
    const char* typeName;      // "VuruzEvent`1" for a generic definition
    uint32_t elementSize;
};

size_t GetScriptingTypeProxyCount();
const ScriptingTypeProxyIdentity& GetScriptingTypeProxyIdentity(size_t index);

// Readers index the state directly.
extern ScriptingTypeProxyState g_ScriptingTypeProxies[];
extern const size_t kGUIStyleProxy;
extern const size_t kGUIContentProxy;
extern const size_t kEngineObjectProxy;

// "m_Text", "m_Image", "m_Tooltip" of GUIContent; "m_CachedPtr" of VuruzEngine.Object.
enum GUIContentProxyField
{
    kGUIContentText,
    kGUIContentImage,
    kGUIContentTooltip,
    kGUIContentFieldCount
};
extern CachedScriptingField g_GUIContentProxyFields[kGUIContentFieldCount];
extern CachedScriptingField g_EngineObjectProxyCachedPtr;

// The process-wide registry, created by the static initialisation pass before the proxies register
// (order -1 against their 0) and destroyed by the static clean-up pass. Get is null outside that span.
void CreateScriptingTypeProxyRegistry();
void DestroyScriptingTypeProxyRegistry();
ScriptingTypeProxyRegistry* GetScriptingTypeProxyRegistry();
