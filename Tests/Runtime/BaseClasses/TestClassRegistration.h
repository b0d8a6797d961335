#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/TypeManager.h"

// Registers a class of a test with the type registry: module "Tests", no namespace, a runtime
// index of its own. A size of 0 leaves the instance size unknown.
inline void RegisterTestClass(Vuruz::Type& record, const char* name, PersistentTypeID id, const Vuruz::Type* base,
                              ObjectFactoryFunction factory, bool isAbstract = false, int32_t size = 0)
{
    TypeRegistrationDesc desc = {};
    desc.init.base = base;
    desc.init.factory = factory;
    desc.init.className = name;
    desc.init.classNamespace = "";
    desc.init.module = "Tests";
    desc.init.persistentTypeID = id;
    desc.init.size = size;
    desc.init.isAbstract = isAbstract;
    desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
    desc.type = &record;
    TypeManager::Get().RegisterType(desc);
}
