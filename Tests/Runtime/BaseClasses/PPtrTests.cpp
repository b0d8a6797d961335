#include "Runtime/BaseClasses/PPtr.h"
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/BaseClasses/ObjectTestClasses.h"

TEST_F(ObjectUnitTest, PPtrDereferencesThroughTheInstanceIDMap)
{
    TestObjectA* object = static_cast<TestObjectA*>(
        Produce(TestObjectA::GetStaticType(), TestObjectA::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    PPtr<TestObjectA> reference(object);
    EXPECT_EQ(object->GetInstanceID(), reference.GetInstanceID());
    EXPECT_EQ(object, static_cast<TestObjectA*>(reference));
    EXPECT_EQ(object, PPtr<TestObjectA>(object->GetInstanceID()).operator->());
    EXPECT_TRUE(PPtr<TestObjectA>().IsNull());
    EXPECT_EQ(nullptr, PPtr<TestObjectA>().Dereference());
    EXPECT_EQ(nullptr, PPtr<TestObjectA>(static_cast<TestObjectA*>(nullptr)).Dereference());

    DeleteObject(object);
    EXPECT_EQ(nullptr, reference.Dereference());
}

TEST_F(ObjectUnitTest, TypedResolutionRefusesTargetsOfAnotherType)
{
    Object* b = Produce(&TypeRecords::Object, TestObjectB::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    Object* other = Produce(&TypeRecords::Object, TestOther::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    for (bool threaded : {false, true})
    {
        EXPECT_EQ(b, PPtrResolveTyped<TestObjectA>(b->GetInstanceID(), threaded));
        EXPECT_EQ(nullptr, PPtrResolveTyped<TestObjectA>(other->GetInstanceID(), threaded));
        EXPECT_EQ(nullptr, PPtrResolveTyped<TestObjectA>(0, threaded));
    }
    // The plain dereference underneath does not check the type.
    EXPECT_EQ(other, InstanceIDToObject(other->GetInstanceID()));
    DeleteObject(b);
    DeleteObject(other);
}
