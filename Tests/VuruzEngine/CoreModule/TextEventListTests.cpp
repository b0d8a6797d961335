/*
 * Tests a list of delegates that its own callbacks may change while it is being raised. The
 * fixture makes a list and one subscriber, the tests register that subscriber's methods by name
 * and raise the list, and the handlers write what they heard to s_Heard, whose order is then
 * compared. Handlers reach the list through s_List, since a call brings them just the subscriber
 * and the argument. The list keeps its callbacks in a linked list with a dictionary beside it, and
 * a removal has to clear both.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/TextEventList.h"

namespace
{
// A subscriber whose handlers record what they heard and may change the list being raised.
struct TextEventTests_Subscriber
{
    ScriptingObject header;
};

std::vector<std::string> s_Heard;
Typeset_TextEventList* s_List = nullptr;

// Makes a new delegate on every call, so adding twice or removing works only because the list
// matches target and method rather than the delegate object. The method must take one parameter.
System_MulticastDelegate* Handler(ScriptingObject* target, const char* method)
{
    ScriptingMethodPtr found = scripting_class_get_method_from_name(target->klass, method, 1);
    return ManagedDelegate::Create(VO2ROD_CLASS(System_Action_1_Object), target, found);
}

void Subscriber_A(TextEventTests_Subscriber*, ScriptingObject*) { s_Heard.push_back("A"); }
void Subscriber_B(TextEventTests_Subscriber*, ScriptingObject*) { s_Heard.push_back("B"); }
void Subscriber_C(TextEventTests_Subscriber*, ScriptingObject*) { s_Heard.push_back("C"); }
// Removes the entry that the walk is standing on.
void Subscriber_RemovesItself(TextEventTests_Subscriber* self, ScriptingObject*)
{
    s_Heard.push_back("removes");
    TextEventList_Remove(s_List, Handler(&self->header, "RemovesItself"));
}
// Appends to the end of the list while the walk is still under way.
void Subscriber_AddsC(TextEventTests_Subscriber* self, ScriptingObject*)
{
    s_Heard.push_back("adds");
    TextEventList_Add(s_List, Handler(&self->header, "C"));
}
// Removes another entry, which the walk may not have reached yet.
void Subscriber_RemovesB(TextEventTests_Subscriber* self, ScriptingObject*)
{
    s_Heard.push_back("removesB");
    TextEventList_Remove(s_List, Handler(&self->header, "B"));
}
void Subscriber_Throws(TextEventTests_Subscriber*, ScriptingObject*)
{
    // Noted before raising, so the list shows that the handler was entered.
    s_Heard.push_back("throws");
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "InvalidOperationException", "failed"));
}
void Subscriber_TakesFlagAndText(TextEventTests_Subscriber*, bool flag, ScriptingObject* text)
{
    s_Heard.push_back(std::string(flag ? "true" : "false") + (text != nullptr ? ",text" : ",null"));
}
} // namespace

VO2ROD_CLASS_BEGIN(TextEventTests_Subscriber, VUZ_TEST_IMAGE, "TextEventTests", "Subscriber", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    const uint32_t flags = kMethodAttrPublic;
    // Handlers are looked up by this name and their parameter count, and called with these
    // parameter types, so both must agree with the C++ function.
    VO2ROD_METHOD("A", Subscriber_A, "System.Void", "System.Object", flags);
    VO2ROD_METHOD("B", Subscriber_B, "System.Void", "System.Object", flags);
    VO2ROD_METHOD("C", Subscriber_C, "System.Void", "System.Object", flags);
    VO2ROD_METHOD("RemovesItself", Subscriber_RemovesItself, "System.Void", "System.Object", flags);
    VO2ROD_METHOD("AddsC", Subscriber_AddsC, "System.Void", "System.Object", flags);
    VO2ROD_METHOD("RemovesB", Subscriber_RemovesB, "System.Void", "System.Object", flags);
    VO2ROD_METHOD("Throws", Subscriber_Throws, "System.Void", "System.Object", flags);
    VO2ROD_METHOD("TakesFlagAndText", Subscriber_TakesFlagAndText, "System.Void", "System.Boolean,System.Object",
                  flags);
VO2ROD_CLASS_END()

namespace
{
class TextEventListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        s_Heard.clear();
        // s_List and s_Heard are shared by the whole file, so each test starts with a new list and
        // an empty record.
        s_List = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Object));
        m_Subscriber = vo2rod_collections::NewObject<ScriptingObject>(VO2ROD_CLASS(TextEventTests_Subscriber));
        m_Text = scripting_object_new(VO2ROD_CLASS(System_Object));
    }
    void TearDown() override { s_List = nullptr; }

    void Add(const char* method) { TextEventList_Add(s_List, Handler(m_Subscriber, method)); }
    void Raise() { TextEventList_Raise<ScriptingObject*>(s_List, m_Text); }

    ScriptingObject* m_Subscriber = nullptr;
    ScriptingObject* m_Text = nullptr;
};

typedef std::vector<std::string> Heard;
} // namespace

TEST_F(TextEventListTest, AHandlerAddedTwiceRegistersOnceAndOneRemovalUnregistersIt)
{
    Add("A");
    Add("A"); // a new delegate for the same handler
    Raise();
    EXPECT_EQ(Heard({"A"}), s_Heard);
    EXPECT_EQ(1, LinkedList_get_Count(s_List->m_Callbacks));
    // This is a third delegate for the same handler, and one removal is enough although Add was
    // called twice.
    TextEventList_Remove(s_List, Handler(m_Subscriber, "A"));
    s_Heard.clear();
    Raise();
    EXPECT_TRUE(s_Heard.empty());
    EXPECT_EQ(0, Dictionary_get_Count(s_List->m_Lookup));
}

TEST_F(TextEventListTest, RemovingAHandlerNeverAddedChangesNothing)
{
    Add("A");
    TextEventList_Remove(s_List, Handler(m_Subscriber, "B"));
    Raise();
    EXPECT_EQ(Heard({"A"}), s_Heard);
}

TEST_F(TextEventListTest, RaisingAnEmptyListDoesNothing)
{
    Raise();
    EXPECT_TRUE(s_Heard.empty());
}

TEST_F(TextEventListTest, CallbacksRunInRegistrationOrder)
{
    Add("B");
    Add("A");
    Add("C");
    Raise();
    EXPECT_EQ(Heard({"B", "A", "C"}), s_Heard);
}

TEST_F(TextEventListTest, ACallbackAddedDuringARaiseRunsInTheSameWalk)
{
    Add("A");
    // "AddsC" is the last entry when the raise begins. C is appended behind it and still runs, so
    // the walk has to look for the next entry after the callback returns.
    Add("AddsC");
    Raise();
    EXPECT_EQ(Heard({"A", "adds", "C"}), s_Heard);
}

TEST_F(TextEventListTest, ASelfRemovingCallbackNoLongerSilencesTheNext)
{
    Add("A");
    // Stands between two others, so losing its link to the next entry would silence B. The second
    // raise shows that it has really gone.
    Add("RemovesItself");
    Add("B");
    Raise();
    EXPECT_EQ(Heard({"A", "removes", "B"}), s_Heard);
    s_Heard.clear();
    Raise();
    EXPECT_EQ(Heard({"A", "B"}), s_Heard);
}

TEST_F(TextEventListTest, ASelfRemovingLastCallbackStillSeesOnesAddedBeforeIt)
{
    Add("AddsC");
    // Last when the walk begins, but C is behind it by the time it removes itself, and C must
    // still be reached.
    Add("RemovesItself");
    Raise();
    EXPECT_EQ(Heard({"adds", "removes", "C"}), s_Heard);
}

TEST_F(TextEventListTest, ACallbackRemovedByTheOneBeforeItDoesNotRun)
{
    // B is next in line when this handler removes it, so a next entry chosen before the call would
    // be out of date.
    Add("RemovesB");
    Add("B");
    Add("C");
    Raise();
    EXPECT_EQ(Heard({"removesB", "C"}), s_Heard);
}

TEST_F(TextEventListTest, AThrowingCallbackEndsTheWalkAndReachesTheCaller)
{
    Add("Throws");
    Add("A");
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([&] { Raise(); }).klass);
    EXPECT_EQ(Heard({"throws"}), s_Heard);
    // The exception ends the raise but takes nothing off the list: both handlers stay registered.
    EXPECT_EQ(2, LinkedList_get_Count(s_List->m_Callbacks));
}

TEST_F(TextEventListTest, TheTwoArgumentInstancePassesBothArguments)
{
    // Uses a list of its own, because the fixture's list and its Add and Raise are made for one
    // argument.
    Typeset_TextEventList* list = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Boolean_Object));
    ScriptingMethodPtr method = scripting_class_get_method_from_name(m_Subscriber->klass, "TakesFlagAndText", 2);
    TextEventList_Add(list,
                      ManagedDelegate::Create(VO2ROD_CLASS(System_Action_2_Boolean_Object), m_Subscriber, method));
    TextEventList_Raise<bool, ScriptingObject*>(list, true, m_Text);
    EXPECT_EQ(Heard({"true,text"}), s_Heard);
}
