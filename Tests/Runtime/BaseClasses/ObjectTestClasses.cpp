#include "Tests/Runtime/BaseClasses/ObjectTestClasses.h"
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"

namespace
{
Vuruz::Type s_TestObjectAType;
Vuruz::Type s_TestObjectBType;
Vuruz::Type s_TestOtherType;

} // namespace

int TestObjectA::s_ResetFieldsCalls = 0;
int TestObjectA::s_MainThreadCleanups = 0;

const Vuruz::Type* TestObjectA::GetStaticType()
{
    return &s_TestObjectAType;
}

const Vuruz::Type* TestObjectB::GetStaticType()
{
    return &s_TestObjectBType;
}

const Vuruz::Type* TestOther::GetStaticType()
{
    return &s_TestOtherType;
}

void RestartObjectUnit()
{
    CleanupObjectUnit();
    InitializeObjectUnit();
}

void RestartObjectUnitWithTestClasses()
{
    RestartObjectUnit();
    RegisterTestClass(s_TestObjectAType, "TestObjectA", 900001, &TypeRecords::Object,
                      &NativeObjectFactory<TestObjectA>);
    RegisterTestClass(s_TestObjectBType, "TestObjectB", 900002, &s_TestObjectAType, &NativeObjectFactory<TestObjectB>);
    RegisterTestClass(s_TestOtherType, "TestOther", 900003, &TypeRecords::Object, &NativeObjectFactory<TestOther>);
    TypeManager::Get().InitializeAllTypes();
}
