#pragma once
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// The class registry, once per suite, with the classes' initialisation (it registers the older field
// names that converting reads look for); objects made through Make are deleted after each test.
class RegisteredClassesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RunStaticInitializers();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
    }
    static void TearDownTestSuite()
    {
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
    }
    void TearDown() override
    {
        for (Object* made : m_Made)
            DeleteObject(made);
        m_Made.clear();
    }
    template <class T> T& Make()
    {
        Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemDefault, kCreateObjectDefault);
        m_Made.push_back(object);
        object->ResetFields();
        return *static_cast<T*>(object);
    }
    std::vector<Object*> m_Made;
};
