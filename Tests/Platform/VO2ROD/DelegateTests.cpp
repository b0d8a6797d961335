/*
 * Checks how delegates are combined, compared, removed and invoked, and which method body a bound
 * virtual method reaches. Most calls go to Hear on small Listener objects, and TakeHeard returns
 * what was heard as numbers that show both the receiver and the argument. That record outlives a
 * single test, so the fixture takes it once before each one starts. The last test compares return
 * values instead.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
VuruzTests_Listener* NewListener(int32_t id)
{
    VuruzTests_Listener* listener =
        reinterpret_cast<VuruzTests_Listener*>(scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener)));
    listener->id = id;
    return listener;
}

const ScriptingMethod* HearMethod()
{
    // The 1 is the number of parameters, which is part of the lookup.
    return scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Listener), "Hear", 1);
}

System_MulticastDelegate* Closed(VuruzTests_Listener* listener)
{
    // The delegate is closed: it carries its receiver, so a caller passes just the argument of
    // Hear. Each call makes a new delegate object, which lets the tests tell equality from
    // identity.
    return ManagedDelegate::Create(VO2ROD_CLASS(VuruzTests_Callback), &listener->header, HearMethod());
}

class Delegate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRuntimeStarted();
        // The result is dropped on purpose; the call clears away what an earlier test left in the
        // record.
        TakeHeard();
    }
};

TEST_F(Delegate, RemoveTakesOutTheLastMatchAndInvocationKeepsOrder)
{
    VuruzTests_Listener* a = NewListener(1);
    VuruzTests_Listener* b = NewListener(2);
    // The list is a, b, a. With a at both ends, the result of a removal shows which of the two was
    // taken.
    System_MulticastDelegate* aba = ManagedDelegate::Combine(ManagedDelegate::Combine(Closed(a), Closed(b)), Closed(a));
    ASSERT_EQ(3u, ManagedDelegate::GetInvocationCount(aba));

    // A fresh delegate on the same target and method is equal, so it matches.
    System_MulticastDelegate* ab = ManagedDelegate::Remove(aba, Closed(a));
    // Taking the last match leaves a, b. Taking the first would leave b, a, which the check for
    // inequality below rules out.
    ASSERT_EQ(2u, ManagedDelegate::GetInvocationCount(ab));
    EXPECT_TRUE(ManagedDelegate::Equals(ab, ManagedDelegate::Combine(Closed(a), Closed(b))));
    EXPECT_FALSE(ManagedDelegate::Equals(ab, ManagedDelegate::Combine(Closed(b), Closed(a))));
    EXPECT_EQ(3u, ManagedDelegate::GetInvocationCount(aba)) << "operands are never changed";

    int32_t value = 7;
    // Value types are passed by address, so the slot holds a pointer to the integer.
    void* args[] = {&value};
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(ab, args, &exception);
    EXPECT_EQ(nullptr, exception);
    // Each entry is the listener's id times 1000 plus the argument: 1 * 1000 + 7 is 1007, then 2 *
    // 1000 + 7 is 2007.
    EXPECT_EQ((std::vector<int32_t>{1007, 2007}), TakeHeard());

    // Removing everything leaves no delegate; removing what is absent leaves the source.
    EXPECT_EQ(nullptr, ManagedDelegate::Remove(ManagedDelegate::Remove(ab, Closed(b)), Closed(a)));
    // The listener is new, so its delegate matches no entry. The pointers are compared: the source
    // itself comes back, not a copy.
    EXPECT_EQ(ab, ManagedDelegate::Remove(ab, Closed(NewListener(3))));
}

TEST_F(Delegate, AnExceptionStopsTheList)
{
    // A listener with the id -1 makes Hear throw, as the expected exception name below shows.
    VuruzTests_Listener* thrower = NewListener(-1);
    System_MulticastDelegate* list = ManagedDelegate::Combine(
        ManagedDelegate::Combine(Closed(NewListener(1)), Closed(thrower)), Closed(NewListener(3)));
    int32_t value = 5;
    void* args[] = {&value};
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(list, args, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_STREQ("InvalidOperationException", scripting_class_get_name(scripting_object_get_class(exception)));
    // Just the first listener is on record, with 1 * 1000 + 5. The third comes after the thrower
    // in the list and must not run.
    EXPECT_EQ((std::vector<int32_t>{1005}), TakeHeard());
}

TEST_F(Delegate, OpenInstanceDelegateTakesTheReceiverFirst)
{
    // With a null target and an instance method the delegate is open: it holds no receiver, and
    // each call supplies one.
    System_MulticastDelegate* open = ManagedDelegate::Create(VO2ROD_CLASS(VuruzTests_Callback), nullptr, HearMethod());
    int32_t value = 2;
    // The receiver takes the first slot as the object pointer itself, and the integer moves to the
    // second, again by address.
    void* args[] = {NewListener(4), &value};
    ManagedDelegate::Invoke(open, args, nullptr);
    EXPECT_EQ((std::vector<int32_t>{4002}), TakeHeard());
    EXPECT_FALSE(ManagedDelegate::Equals(open, Closed(NewListener(4))));

    // The managed entry points reach the same operations.
    const ScriptingMethod* combine =
        scripting_class_get_method_from_name(VO2ROD_CLASS(System_Delegate), "Combine", 2);
    // The same delegate is given twice and both entries count, so the list has two. Combine is
    // called with a null target and takes its operands from the argument array.
    void* pair[] = {open, open};
    ScriptingObject* thrown = nullptr;
    ScriptingObject* both = scripting_method_invoke(combine, nullptr, pair, &thrown);
    ASSERT_EQ(nullptr, thrown);
    EXPECT_EQ(2u, ManagedDelegate::GetInvocationCount(reinterpret_cast<System_MulticastDelegate*>(both)));
}
// Bound to a base or interface method, a delegate runs what a virtual call on its receiver runs.
TEST_F(Delegate, AVirtualMethodRunsTheReceiversOverride)
{
    auto* circle = reinterpret_cast<VuruzTests_Circle*>(scripting_object_new(VO2ROD_CLASS(VuruzTests_Circle)));
    circle->radius = 2.0;
    ScriptingObject* receiver = &circle->base.header;
    auto method = [](ScriptingClass* klass, const char* name) {
        return scripting_class_get_method_from_name(klass, name, 0);
    };
    auto text = [](ScriptingObject* result) {
        return scripting_string_to_utf8(reinterpret_cast<ScriptingString*>(result));
    };
    // Covers both ways of binding. With a target the delegate is closed and the one argument slot
    // is null; with a null target it is open and the slot carries the receiver. The caller gets
    // the result back as an object, boxed where the method returns a value type.
    auto call = [](ScriptingObject* target, const ScriptingMethod* bound, ScriptingObject* openReceiver) {
        void* args[] = {openReceiver};
        ScriptingObject* exception = nullptr;
        ScriptingObject* result = ManagedDelegate::Invoke(
            ManagedDelegate::Create(VO2ROD_CLASS(VuruzTests_Callback), target, bound), args, &exception);
        EXPECT_EQ(nullptr, exception);
        return result;
    };
    auto area = [](ScriptingObject* boxed) { return *static_cast<double*>(scripting_object_unbox(boxed)); };

    // One method pointer of the base class serves the closed and the open case. Both must give the
    // circle's area, so the choice of body has to follow the receiver's class and not the method
    // that was bound.
    const ScriptingMethod* shapeArea = method(VO2ROD_CLASS(VuruzTests_Shape), "Area");
    EXPECT_EQ(12.0, area(call(receiver, shapeArea, nullptr))) << "closed";
    EXPECT_EQ(12.0, area(call(nullptr, shapeArea, receiver))) << "open";
    EXPECT_EQ(12.0, area(call(nullptr, method(VO2ROD_CLASS(VuruzTests_IArea), "Area"), receiver))) << "interface";
    // A new slot hides the base method without overriding it.
    EXPECT_EQ("shape", text(call(receiver, method(VO2ROD_CLASS(VuruzTests_Shape), "Describe"), nullptr)));
    // A value type's override gets the boxed value's address.
    int32_t value = 42;
    ScriptingObject* boxed = scripting_value_box(VO2ROD_CLASS(System_Int32), &value);
    EXPECT_EQ("42", text(call(boxed, method(VO2ROD_CLASS(System_Object), "ToString"), nullptr)));
}
} // namespace
