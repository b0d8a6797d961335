#include "VuruzEngine/CoreModule/ReusePool.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
void DescribeReusePool(ClassBuilder& builder)
{
    typedef VuruzEngine_UI_ReusePool S;
    SharedGenericInstance::DescribeInstance(builder);
    const char* callback = EventCallback1Records<ScriptingObject*>::TypeName();
    VO2ROD_FIELD_OF(S, m_Free, "System.Collections.Stack", kFieldAttrPrivate | kFieldAttrInitOnly);
    VO2ROD_FIELD_OF(S, m_OnGet, callback, kFieldAttrPrivate | kFieldAttrInitOnly);
    VO2ROD_FIELD_OF(S, m_OnRelease, callback, kFieldAttrPrivate | kFieldAttrInitOnly);
    VO2ROD_FIELD_OF(S, m_CreatedCount, "System.Int32", kFieldAttrPrivate);
    static const std::string callbacks = std::string(callback) + "," + callback;
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t property = pub | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", ReusePool_ctor, "System.Void", callbacks.c_str(), property);
    VO2ROD_METHOD("Get", ReusePool_Get, "!0", "", pub);
    VO2ROD_METHOD("Release", ReusePool_Release, "System.Void", "!0", pub);
    VO2ROD_METHOD("get_createdCount", ReusePool_get_createdCount, "System.Int32", "", property);
    VO2ROD_METHOD("set_createdCount", ReusePool_set_createdCount, "System.Void", "System.Int32", property);
    VO2ROD_METHOD("get_activeCount", ReusePool_get_activeCount, "System.Int32", "", property);
    VO2ROD_METHOD("get_inactiveCount", ReusePool_get_inactiveCount, "System.Int32", "", property);
}

// New elements come from the parameterless constructor of the instance's argument.
ScriptingObject* CreateElement(ScriptingClass* poolClass)
{
    ScriptingClass* elementClass = poolClass->genericArguments[0];
    ScriptingObject* element = vo2rod_collections::NewObject<ScriptingObject>(elementClass);
    ScriptingObject* exception = nullptr;
    scripting_method_invoke(scripting_class_get_method_from_name(elementClass, ".ctor", 0), element, nullptr,
                            &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return element;
}
} // namespace

ReusePoolInstance::ReusePoolInstance(const char* image, const char* namespaze, const std::string& elementName)
    : SharedGenericInstance(image, namespaze, "ReusePool`1", kTypeAttrPublic,
                            static_cast<uint32_t>(sizeof(VuruzEngine_UI_ReusePool)), &DescribeReusePool, elementName)
{
    // The callbacks' record must exist for the fields that name it.
    (void)EventCallback1Records<ScriptingObject*>::Class();
}

VuruzEngine_UI_ReusePool* ReusePool_New(ScriptingClass* poolClass, ReusePoolCallback* onGet,
                                        ReusePoolCallback* onRelease)
{
    VuruzEngine_UI_ReusePool* pool = vo2rod_collections::NewObject<VuruzEngine_UI_ReusePool>(poolClass);
    ReusePool_ctor(pool, onGet, onRelease);
    return pool;
}

void ReusePool_ctor(VuruzEngine_UI_ReusePool* self, ReusePoolCallback* onGet, ReusePoolCallback* onRelease)
{
    self->m_Free = Stack_New();
    self->m_OnGet = onGet;
    self->m_OnRelease = onRelease;
}

ScriptingObject* ReusePool_Get(VuruzEngine_UI_ReusePool* self)
{
    ScriptingObject* element;
    if (Stack_get_Count(self->m_Free) == 0)
    {
        element = CreateElement(self->header.klass);
        self->m_CreatedCount += 1;
    }
    else
    {
        element = Stack_Pop(self->m_Free);
    }
    if (self->m_OnGet != nullptr)
        EventCallback1_Invoke<ScriptingObject*>(self->m_OnGet, element);
    return element;
}

void ReusePool_Release(VuruzEngine_UI_ReusePool* self, ScriptingObject* element)
{
    // Only the top is checked: looking deeper would cost a walk of the stack on every release.
    if (Stack_get_Count(self->m_Free) > 0 && Stack_Peek(self->m_Free) == element)
        Debug_LogError(reinterpret_cast<ScriptingObject*>(
            scripting_string_new("Internal error. Trying to release an object that is already in the pool.")));
    if (self->m_OnRelease != nullptr)
        EventCallback1_Invoke<ScriptingObject*>(self->m_OnRelease, element);
    Stack_Push(self->m_Free, element);
}

int32_t ReusePool_get_createdCount(VuruzEngine_UI_ReusePool* self)
{
    return self->m_CreatedCount;
}

void ReusePool_set_createdCount(VuruzEngine_UI_ReusePool* self, int32_t value)
{
    self->m_CreatedCount = value;
}

int32_t ReusePool_get_activeCount(VuruzEngine_UI_ReusePool* self)
{
    return self->m_CreatedCount - ReusePool_get_inactiveCount(self);
}

int32_t ReusePool_get_inactiveCount(VuruzEngine_UI_ReusePool* self)
{
    return Stack_get_Count(self->m_Free);
}
