#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/AsyncOperation.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.ResourceRequest: an asynchronous load from the resources; its asset is the object that
// the path and type name.
struct VuruzEngine_ResourceRequest
{
    VuruzEngine_AsyncOperation base;
    ScriptingString* m_Path;
    System_Type* m_Type;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ResourceRequest);

VuruzEngine_Object* ResourceRequest_get_asset(VuruzEngine_ResourceRequest* self);
