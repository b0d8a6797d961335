#pragma once
#include <cstdint>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibStack.h"
#include "VuruzEngine/CoreModule/SharedGenericInstance.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"

typedef VuruzEngine_Events_EventCallback_1<ScriptingObject*> ReusePoolCallback;

// ReusePool<T>: released objects kept on a stack for the next Get, so per-frame work makes no
// garbage. T is always a reference type, so every instance shares this one body; the class to
// construct is the instance record's generic argument.
struct VuruzEngine_UI_ReusePool
{
    ScriptingObject header;
    System_Collections_Stack* m_Free; // most recently released on top
    ReusePoolCallback* m_OnGet;
    ReusePoolCallback* m_OnRelease;
    int32_t m_CreatedCount;
};

// The record of one closed pool type. The managed UI and the text engine each have their own.
class ReusePoolInstance : public SharedGenericInstance
{
public:
    ReusePoolInstance(const char* image, const char* namespaze, const std::string& elementName);
};

VuruzEngine_UI_ReusePool* ReusePool_New(ScriptingClass* poolClass, ReusePoolCallback* onGet,
                                        ReusePoolCallback* onRelease);
void ReusePool_ctor(VuruzEngine_UI_ReusePool* self, ReusePoolCallback* onGet, ReusePoolCallback* onRelease);
ScriptingObject* ReusePool_Get(VuruzEngine_UI_ReusePool* self);
// Giving back the element already on top is logged as an error, and it is pushed again regardless;
// an element released twice with another release between is not caught.
void ReusePool_Release(VuruzEngine_UI_ReusePool* self, ScriptingObject* element);
int32_t ReusePool_get_createdCount(VuruzEngine_UI_ReusePool* self);
void ReusePool_set_createdCount(VuruzEngine_UI_ReusePool* self, int32_t value);
int32_t ReusePool_get_activeCount(VuruzEngine_UI_ReusePool* self);
int32_t ReusePool_get_inactiveCount(VuruzEngine_UI_ReusePool* self);
