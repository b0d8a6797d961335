#include "VuruzEngine/CoreModule/VuruzEventBase.h"
#include <string>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
const char kCoreModuleQualifier[] = ", VuruzEngine.CoreModule, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const char kFacadeAssemblyName[] = "VuruzEngine";

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first comma outside the brackets of generic arguments ends the type name.
size_t AssemblySeparator(const std::string& name)
{
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i)
    {
        if (name[i] == '[' || name[i] == '<')
            ++depth;
        else if (name[i] == ']' || name[i] == '>')
            --depth;
        else if (name[i] == ',' && depth == 0)
            return i;
    }
    return std::string::npos;
}

bool IsEngineModuleAssembly(const std::string& assembly)
{
    const std::string prefix = std::string(kFacadeAssemblyName) + ".";
    const std::string suffix = "Module";
    return assembly.size() > prefix.size() + suffix.size() && assembly.compare(0, prefix.size(), prefix) == 0 &&
           assembly.compare(assembly.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsPrimitive(const ScriptingClass* klass)
{
    return (klass->kind & kClassKindPrimitive) != 0;
}

// Type.GetMethod(name, Instance | Public | NonPublic, null, types, null) on one class: its own
// methods of any access and the non-private ones it inherits. The default binder takes an exact
// match first, else the first method whose parameters accept the arguments.
const ScriptingMethod* LookupInstanceMethod(ScriptingClass* klass, const std::string& name,
                                            const std::vector<ScriptingClass*>& argumentTypes)
{
    const ScriptingMethod* applicable = nullptr;
    for (ScriptingClass* declaring = klass; declaring != nullptr; declaring = declaring->parent)
    {
        for (const ScriptingMethod& method : declaring->methods)
        {
            if (name != method.name || (method.flags & kMethodAttrStatic) != 0 ||
                method.genericParameterCount != 0 || method.parameters.size() != argumentTypes.size())
                continue;
            if (declaring != klass && (method.flags & 0x7) == kMethodAttrPrivate)
                continue;
            bool exact = true;
            bool accepts = true;
            for (size_t i = 0; i < argumentTypes.size() && accepts; ++i)
            {
                const ScriptingType* parameter = method.parameters[i];
                if (parameter->byref)
                    accepts = false;
                else if (parameter->klass != argumentTypes[i])
                {
                    exact = false;
                    accepts = scripting_class_is_assignable_from(parameter->klass, argumentTypes[i]);
                }
            }
            if (accepts && exact)
                return &method;
            if (accepts && applicable == nullptr)
                applicable = &method;
        }
    }
    return applicable;
}

ScriptingMethodPtr EventVirtual(VuruzEngine_Events_VuruzEventBase* self, const char* name, int parameterCount)
{
    ScriptingMethodPtr declared =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_Events_VuruzEventBase), name, parameterCount);
    return scripting_object_get_virtual_method(&self->header, declared);
}

ScriptingObject* InvokeRethrowing(ScriptingMethodPtr method, void* receiver, void** arguments)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject* result = scripting_method_invoke(method, receiver, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}
} // namespace

ScriptingClass* FindTypeByAssemblyQualifiedName(const std::string& name)
{
    const size_t separator = AssemblySeparator(name);
    const std::string typeName = Trim(name.substr(0, separator));
    std::string assembly;
    if (separator != std::string::npos)
    {
        assembly = name.substr(separator + 1);
        assembly = Trim(assembly.substr(0, assembly.find(',')));
    }
    if (typeName.empty())
        return nullptr;
    ScriptingClass* klass = scripting_class_from_full_name(typeName.c_str());
    if (klass == nullptr || klass->image == nullptr)
        return nullptr;
    const std::string& owner = klass->image->assemblyName;
    if (assembly.empty())
        // Without an assembly the caller's assembly and the core library are searched.
        return klass->image == scripting_get_corlib() || klass->image->name == VUZ_CORE_MODULE_IMAGE ? klass : nullptr;
    if (assembly == owner)
        return klass;
    // The facade forwards every engine type to the module that holds it.
    if (assembly == kFacadeAssemblyName && IsEngineModuleAssembly(owner))
        return klass;
    return nullptr;
}

ScriptingClass* ResolveListenerArgumentType(ScriptingString* typeName)
{
    const std::string stored = scripting_string_to_utf8(typeName);
    if (stored.empty())
        return nullptr;
    ScriptingClass* klass = nullptr;
    if (AssemblySeparator(stored) == std::string::npos)
        klass = FindTypeByAssemblyQualifiedName(stored + kCoreModuleQualifier);
    if (klass == nullptr)
        klass = FindTypeByAssemblyQualifiedName(stored);
    return klass;
}

void VuruzEventBase_ctor(VuruzEngine_Events_VuruzEventBase* self)
{
    self->m_CallsDirty = true;
    self->m_Calls = RuntimeCallList_New();
    self->m_PersistentCalls = PersistentListenerGroup_New();
}

void VuruzEventBase_AddCall(VuruzEngine_Events_VuruzEventBase* self, VuruzEngine_Events_RuntimeCallBase* call)
{
    RuntimeCallList_AddListener(self->m_Calls, call);
}

void VuruzEventBase_RemoveListener(VuruzEngine_Events_VuruzEventBase* self, ScriptingObject* target,
                                   const ScriptingMethod* method)
{
    RuntimeCallList_RemoveListener(self->m_Calls, target, method);
}

ManagedList<VuruzEngine_Events_RuntimeCallBase*>* VuruzEventBase_PrepareInvoke(VuruzEngine_Events_VuruzEventBase* self)
{
    VuruzEventBase_RebuildPersistentCalls(self);
    return RuntimeCallList_PrepareInvoke(self->m_Calls);
}

void VuruzEventBase_RebuildPersistentCalls(VuruzEngine_Events_VuruzEventBase* self)
{
    if (!self->m_CallsDirty)
        return;
    PersistentListenerGroup_Initialize(self->m_PersistentCalls, self->m_Calls, self);
    self->m_CallsDirty = false;
}

void VuruzEventBase_MarkPersistentCallsDirty(VuruzEngine_Events_VuruzEventBase* self)
{
    RuntimeCallList_ClearPersistent(self->m_Calls);
    self->m_CallsDirty = true;
}

void VuruzEventBase_OnBeforeSerialize(VuruzEngine_Events_VuruzEventBase*)
{
}

void VuruzEventBase_OnAfterDeserialize(VuruzEngine_Events_VuruzEventBase* self)
{
    VuruzEventBase_MarkPersistentCallsDirty(self);
}

ScriptingString* VuruzEventBase_ToString(VuruzEngine_Events_VuruzEventBase* self)
{
    std::string text = scripting_string_to_utf8(Object_ToString(reinterpret_cast<System_Object*>(self)));
    text += " " + self->header.klass->fullName;
    return scripting_string_new_len(text.data(), text.size());
}

const ScriptingMethod* VuruzEventBase_FindMethod(VuruzEngine_Events_VuruzEventBase* self,
                                                 VuruzEngine_Events_PersistentListener* listener)
{
    if (listener == nullptr || listener->m_Arguments == nullptr)
        vo2rod_collections::RaiseNullReference();
    ScriptingClass* argumentType = VO2ROD_CLASS(VuruzEngine_Object);
    if (ScriptingClass* stored = ResolveListenerArgumentType(listener->m_Arguments->m_ObjectArgumentAssemblyTypeName))
        argumentType = stored;
    return VuruzEventBase_FindMethod(self, listener->m_MethodName, reinterpret_cast<ScriptingObject*>(listener->m_Target), listener->m_Mode,
                                     argumentType);
}

const ScriptingMethod* VuruzEventBase_FindMethod(VuruzEngine_Events_VuruzEventBase* self, ScriptingString* name,
                                                 ScriptingObject* listener, int32_t mode, ScriptingClass* argumentType)
{
    switch (mode)
    {
    case kListenerModeEventDefined: return VuruzEventBase_FindEventMethod(self, name, listener);
    case kListenerModeVoid: return VuruzEventBase_FindMethodInHierarchy(listener, name, {});
    case kListenerModeObject:
        return VuruzEventBase_FindMethodInHierarchy(
            listener, name, {argumentType != nullptr ? argumentType : VO2ROD_CLASS(VuruzEngine_Object)});
    case kListenerModeInt: return VuruzEventBase_FindMethodInHierarchy(listener, name, {VO2ROD_CLASS(System_Int32)});
    case kListenerModeFloat: return VuruzEventBase_FindMethodInHierarchy(listener, name, {VO2ROD_CLASS(System_Single)});
    case kListenerModeString: return VuruzEventBase_FindMethodInHierarchy(listener, name, {VO2ROD_CLASS(System_String)});
    case kListenerModeBool: return VuruzEventBase_FindMethodInHierarchy(listener, name, {VO2ROD_CLASS(System_Boolean)});
    default: return nullptr;
    }
}

const ScriptingMethod* VuruzEventBase_FindMethodInHierarchy(ScriptingObject* object, ScriptingString* functionName,
                                                            const std::vector<ScriptingClass*>& argumentTypes)
{
    if (object == nullptr)
        vo2rod_collections::RaiseNullReference();
    const std::string name = scripting_string_to_utf8(functionName);
    for (ScriptingClass* type = object->klass; type != nullptr && type != VO2ROD_CLASS(System_Object); type = type->parent)
    {
        const ScriptingMethod* method = LookupInstanceMethod(type, name, argumentTypes);
        if (method == nullptr)
            continue;
        bool samePattern = true;
        for (size_t i = 0; i < argumentTypes.size(); ++i)
            if (IsPrimitive(method->parameters[i]->klass) != IsPrimitive(argumentTypes[i]))
                samePattern = false;
        if (samePattern)
            return method;
    }
    return nullptr;
}

const ScriptingMethod* VuruzEventBase_FindEventMethod(VuruzEngine_Events_VuruzEventBase* self, ScriptingString* name,
                                                      ScriptingObject* target)
{
    void* arguments[] = {name, target};
    ScriptingObject* found = InvokeRethrowing(EventVirtual(self, "FindEventMethod", 2), &self->header, arguments);
    return found != nullptr ? *static_cast<const ScriptingMethod**>(scripting_object_unbox(found)) : nullptr;
}

VuruzEngine_Events_RuntimeCallBase* VuruzEventBase_CallForMethod(VuruzEngine_Events_VuruzEventBase* self,
                                                                 ScriptingObject* target, const ScriptingMethod* method)
{
    intptr_t methodRecord = reinterpret_cast<intptr_t>(method);
    void* arguments[] = {target, &methodRecord};
    return reinterpret_cast<VuruzEngine_Events_RuntimeCallBase*>(
        InvokeRethrowing(EventVirtual(self, "CallForMethod", 2), &self->header, arguments));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Events_VuruzEventBase, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "VuruzEventBase",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSerializable)
    builder.Interface("VuruzEngine.ISerializationCallbackReceiver");
    VO2ROD_FIELD(m_Calls, "VuruzEngine.Events.RuntimeCallList", kFieldAttrPrivate);
    VO2ROD_FIELD(m_PersistentCalls, "VuruzEngine.Events.PersistentListenerGroup", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_TypeName, "System.String", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_CallsDirty, "System.Boolean", kFieldAttrPrivate);
    // Method descriptions are the runtime's method records here, passed as addresses.
    VO2ROD_ABSTRACT_METHOD("FindEventMethod", "System.IntPtr", "System.String,System.Object", kMethodAttrFamily);
    VO2ROD_ABSTRACT_METHOD("CallForMethod", "VuruzEngine.Events.RuntimeCallBase", "System.Object,System.IntPtr",
                           kMethodAttrFamily);
    VO2ROD_METHOD("AddCall", VuruzEventBase_AddCall, "System.Void", "VuruzEngine.Events.RuntimeCallBase",
                  kMethodAttrFamily);
    VO2ROD_METHOD("RebuildPersistentCalls", VuruzEventBase_RebuildPersistentCalls, "System.Void", "",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("MarkPersistentCallsDirty", VuruzEventBase_MarkPersistentCallsDirty, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("OnBeforeSerialize", VuruzEventBase_OnBeforeSerialize, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("OnAfterDeserialize", VuruzEventBase_OnAfterDeserialize, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", VuruzEventBase_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
