/*
 * Checks the rules that decide whether a script component may be added to a game object: the type
 * of its script, the limit of one instance per object, and the components its class requires. The
 * classes registered here supply one case for each rule. The fixture replaces one hook of the game
 * object code, so that a native Transform can stand for a script component of a chosen class.
 * Refusals are checked by their exact text and by an unchanged component count, and accepted cases
 * by the list of requests that the check collects.
 */
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptComponentChecks.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/CoreModule/AttributeHelperEngine.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

#define VUZ_CHECKS_TEST_IMAGE "ScriptChecksTests.dll"

// Script classes of the add-component checks: Single allows one instance per game object, for
// itself and for SingleChild.
namespace
{
// These layouts start with the layout of the parent that their class block names, so that an
// instance pointer is valid for the parent class too.
struct ChecksTests_Single
{
    VuruzEngine_MonoBehaviour base;
};
struct ChecksTests_SingleChild
{
    ChecksTests_Single base;
};
struct ChecksTests_Free
{
    VuruzEngine_MonoBehaviour base;
};
struct ChecksTests_Abstract
{
    VuruzEngine_MonoBehaviour base;
};
struct ChecksTests_Generic
{
    VuruzEngine_MonoBehaviour base;
};
struct ChecksTests_Plain
{
    ScriptingObject header;
};
struct ChecksTests_NeedsTransform
{
    VuruzEngine_MonoBehaviour base;
};
struct ChecksTests_NeedsFree
{
    VuruzEngine_MonoBehaviour base;
};
} // namespace

VO2ROD_CLASS_BEGIN(ChecksTests_Single, VUZ_CHECKS_TEST_IMAGE, "Game", "Single", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    builder.Attribute("VuruzEngine.DisallowMultipleInclusion");
// The attribute is declared on Single alone. SingleChild is limited through its parent, which is
// why refusals may have to name a class other than the one being added.
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(ChecksTests_SingleChild, VUZ_CHECKS_TEST_IMAGE, "Game", "SingleChild", VO2ROD_DEF(ChecksTests_Single),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(ChecksTests_Free, VUZ_CHECKS_TEST_IMAGE, "Game", "Free", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(ChecksTests_Abstract, VUZ_CHECKS_TEST_IMAGE, "Game", "Abstract",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic | kTypeAttrAbstract)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(ChecksTests_Generic, VUZ_CHECKS_TEST_IMAGE, "Game", "Generic`1", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    builder.GenericDefinition();
// The flag set by GenericDefinition marks the class as an open generic, which cannot be
// instantiated, so a script of it has to be refused.
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(ChecksTests_Plain, VUZ_CHECKS_TEST_IMAGE, "Game", "Plain", VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()
// One requires an engine component, the other a script class.
VO2ROD_CLASS_BEGIN(ChecksTests_NeedsTransform, VUZ_CHECKS_TEST_IMAGE, "Game", "NeedsTransform",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(ChecksTests_NeedsFree, VUZ_CHECKS_TEST_IMAGE, "Game", "NeedsFree",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_CLASS_END()

namespace
{
// Requirements are given as full class names, namespace first. "Game.Free" has to match the
// namespace and name under which ChecksTests_Free is registered above.
const RequiredComponents kTransformRequirement[] = {RequiredComponents("VuruzEngine.Transform")};
const RequiredComponents kFreeRequirement[] = {RequiredComponents("Game.Free")};
// Runs both declarations during static initialization, before any test; the comma expression ends
// in true merely to give the constant a value. Statics of one file are initialized in order of
// declaration, so the two arrays must stay above this line.
const bool s_RequirementsDeclared =
    (DeclareRequiredComponents(VO2ROD_DEF(ChecksTests_NeedsTransform), kTransformRequirement, 1),
     DeclareRequiredComponents(VO2ROD_DEF(ChecksTests_NeedsFree), kFreeRequirement, 1), true);
} // namespace

namespace
{
// Which existing components count as script components, and of which class: the test's own answer
// in place of the behaviour's, so that any producible component can carry a script class.
std::map<const Vuruz::Component*, ScriptingClassPtr> s_ScriptClasses;
// Null means that the component is no script component, which is the answer for everything
// AttachScript has not entered in the map.
ScriptingClassPtr ScriptClassOfCarrier(const Vuruz::Component& component)
{
    auto found = s_ScriptClasses.find(&component);
    return found != s_ScriptClasses.end() ? found->second : nullptr;
}

class ScriptComponentChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_CHECKS_TEST_IMAGE},
                                                 {0, 2, 0}));
        m_SavedHooks = GetGameObjectUtilityHooks();
        // The scripting start-up installed the checks.
        ASSERT_EQ(&CanAddScriptComponent, m_SavedHooks.canAddScriptComponent);
        // Works on a copy of the installed hooks and changes one entry, so that the real script
        // check stays in place and is what the tests run.
        GameObjectUtilityHooks hooks = m_SavedHooks;
        hooks.getScriptClass = &ScriptClassOfCarrier;
        SetGameObjectUtilityHooks(hooks);
    }
    void TearDown() override
    {
        // The hooks go back first and the map is emptied next, so that nothing can look up a
        // carrier while the objects are being deleted. Stale entries would also be harmful later,
        // since a new component could get the address of an old one.
        SetGameObjectUtilityHooks(m_SavedHooks);
        s_ScriptClasses.clear();
        for (Object* object : m_Objects)
            DeleteObject(object);
        DestroyTestMonoManager();
    }

    // Makes an empty object. Its name is quoted in the refusal texts, so changing "Host" breaks
    // the expected messages.
    GameObject& NewHost()
    {
        GameObject* host = static_cast<GameObject*>(
            Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
        host->ResetFields();
        host->SetName("Host");
        m_Objects.push_back(host);
        return *host;
    }
    // A component that the object model sees as a script component of the class.
    void AttachScript(GameObject& host, ScriptingClassPtr klass)
    {
        Vuruz::Component* carrier = static_cast<Vuruz::Component*>(
            Produce(&TypeRecords::Transform, &TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(nullptr, carrier);
        carrier->ResetFields();
        host.AddComponentAtEnd(*carrier);
        s_ScriptClasses[carrier] = klass;
        // Freed before the hosts, whose destructor leaves its list alone.
        m_Objects.insert(m_Objects.begin(), carrier);
    }
    // Adds the same native type as AttachScript does but makes no map entry, so that the component
    // counts as a plain Transform.
    void AttachTransform(GameObject& host)
    {
        Vuruz::Component* transform = static_cast<Vuruz::Component*>(
            Produce(&TypeRecords::Transform, &TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(nullptr, transform);
        transform->ResetFields();
        host.AddComponentAtEnd(*transform);
        m_Objects.insert(m_Objects.begin(), transform);
    }
    // Creating the asset also lists it with the mono manager, where it stays for the rest of the
    // test. It can be given a name other than that of its class, to tell which of the two an error
    // text quotes.
    MonoScript* NewScriptAsset(ScriptingClassPtr klass, const char* name)
    {
        MonoScript* script = CreateMonoScriptForClass(klass);
        script->SetName(name);
        m_Objects.insert(m_Objects.begin(), script);
        return script;
    }

    GameObjectUtilityHooks m_SavedHooks = {};
    // TearDown deletes from front to back. Hosts are appended, while components and script assets
    // are inserted at the front, so the components of a host go before the host itself.
    std::vector<Object*> m_Objects;
};

TEST(ScriptComponentChecks, EveryTypeCodeButABehavioursGetsItsText)
{
    const struct
    {
        int32_t type;
        const char* error; // null: accepted
    } cases[] = {
        {kScriptTypeMonoBehaviourDerived, nullptr},
        {kScriptTypeNotInitialized, "Script Enemy has not finished compilation yet. Please wait until compilation of "
                                    "the script has finished and try again."},
        {kScriptTypeClassDoesNotExist, "Can't add script behaviour Enemy. The scripts file name does not match the "
                                       "name of the class defined in the script!"},
        {kScriptTypeClassIsAbstract, "Can't add script behaviour Enemy. The script class can't be abstract!"},
        {kScriptTypeClassIsInterface, "Can't add script behaviour Enemy. The script can't be an interface!"},
        {kScriptTypeClassIsGeneric, "Can't add script behaviour Enemy. Generic MonoBehaviours are not supported!"},
        {kScriptTypeClassNotDerivedFromMonoBehaviour,
         "Can't add script behaviour Enemy. The script needs to derive from MonoBehaviour!"},
        {kScriptTypeScriptMissing, "Can't add script behaviour Enemy. The script needs to derive from MonoBehaviour!"},
        {kScriptTypeScriptableObjectDerived,
         "Can't add script behaviour Enemy. The script needs to derive from MonoBehaviour!"},
        {kScriptTypeEditorScriptableObjectDerived,
         "Can't add script behaviour Enemy. The script needs to derive from MonoBehaviour!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The starting text shows two things: an accepted type must leave the string as it is, and
        // a refusal must replace it and not append to it.
        core::string error("untouched");
        EXPECT_EQ(c.error == nullptr, CheckScriptTypeMatchesFile(c.type, "Enemy", &error));
        EXPECT_EQ(std::string(c.error != nullptr ? c.error : "untouched"), std::string(error.c_str()));
    }
    core::string error;
    // With no script at all there is no name to quote, so this text is the only one here without
    // one.
    EXPECT_FALSE(CheckScriptClassMatchesFile(nullptr, &error));
    EXPECT_EQ(std::string("Can't add script behaviour because the script couldn't be found."), error.c_str());
}

// The script assets' own type codes decide, and the texts name the asset, not the class.
TEST_F(ScriptComponentChecksTest, AScriptAssetOfAnUnusableClassRefusesTheComponent)
{
    const struct
    {
        ScriptingClassPtr klass;
        const char* error;
    } cases[] = {
        {VO2ROD_CLASS(ChecksTests_Abstract), "Can't add script behaviour AbstractFile. The script class can't be abstract!"},
        {VO2ROD_CLASS(ChecksTests_Generic), "Can't add script behaviour GenericFile. Generic MonoBehaviours are not supported!"},
        {VO2ROD_CLASS(ChecksTests_Plain), "Can't add script behaviour PlainFile. The script needs to derive from MonoBehaviour!"},
    };
    // Matched to the cases by index, so both lists must keep the same order and length. The names
    // differ from those of the classes: a text with "Abstract" in place of "AbstractFile" would
    // fail.
    const char* const names[] = {"AbstractFile", "GenericFile", "PlainFile"};
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        SCOPED_TRACE(names[i]);
        NewScriptAsset(cases[i].klass, names[i]);
        GameObject& host = NewHost();
        core::string error;
        EXPECT_EQ(nullptr, AddComponent(host, &TypeRecords::MonoBehaviour, cases[i].klass, &error));
        EXPECT_EQ(std::string(cases[i].error), error.c_str());
        // A refusal must leave the host without a half-added component.
        EXPECT_EQ(0u, host.GetComponentCount());
    }

    // A usable class passes with or without an asset.
    GameObject& host = NewHost();
    // The pass without an asset has to come first, because an asset made in the loop stays listed
    // until TearDown.
    for (bool withAsset : {false, true})
    {
        if (withAsset)
            NewScriptAsset(VO2ROD_CLASS(ChecksTests_Free), "FreeFile");
        AddComponentRequests toAdd(kMemTempAlloc);
        AddComponentRequests pending(kMemTempAlloc);
        core::string error;
        EXPECT_TRUE(CanAddComponent(host, &TypeRecords::MonoBehaviour, VO2ROD_CLASS(ChecksTests_Free), toAdd, pending,
                                    &error))
            << error.c_str();
        // One request, for the class itself: Free has no requirements that would add others.
        ASSERT_EQ(1u, toAdd.size());
        EXPECT_EQ(VO2ROD_CLASS(ChecksTests_Free), toAdd[0].scriptClass);
    }
}

TEST_F(ScriptComponentChecksTest, ASecondInstanceOfASingleInstanceClassIsRefusedNamingBothClasses)
{
    ScriptingClassPtr single = VO2ROD_CLASS(ChecksTests_Single);
    ScriptingClassPtr child = VO2ROD_CLASS(ChecksTests_SingleChild);
    ScriptingClassPtr free = VO2ROD_CLASS(ChecksTests_Free);
    // A refusal names the added class and the existing one. The second line appears when the
    // existing class is not itself the one with the attribute, and then names the class that sets
    // the limit. With a SingleChild present, adding Single or SingleChild gives that line with
    // 'Single'; with a Single present, the first line has already named it.
    const struct
    {
        ScriptingClassPtr existing;
        ScriptingClassPtr added;
        const char* error; // null: accepted
    } cases[] = {
        {single, single, "Can't add 'Single' to Host because a 'Single' is already added to the game object!"},
        {single, child, "Can't add 'SingleChild' to Host because a 'Single' is already added to the game object!"},
        {child, single, "Can't add 'Single' to Host because a 'SingleChild' is already added to the game object!\n"
                        "A GameObject can only contain one 'Single' component."},
        {child, child, "Can't add 'SingleChild' to Host because a 'SingleChild' is already added to the game object!\n"
                       "A GameObject can only contain one 'Single' component."},
        {free, single, nullptr},
        {single, free, nullptr},
        {nullptr, single, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.existing != nullptr ? scripting_class_get_name(c.existing) : "nothing") + " then " +
                     scripting_class_get_name(c.added));
        // A new host for each row keeps the components of earlier rows from causing a refusal.
        GameObject& host = NewHost();
        if (c.existing != nullptr)
            AttachScript(host, c.existing);
        // Counts the carrier as well, so it is 1 in the refused rows and has to be 1 still after
        // the attempt.
        const size_t before = host.GetComponentCount();
        core::string error;
        if (c.error != nullptr)
        {
            EXPECT_EQ(nullptr, AddComponent(host, &TypeRecords::MonoBehaviour, c.added, &error));
            EXPECT_EQ(std::string(c.error), error.c_str());
            EXPECT_EQ(before, host.GetComponentCount());
            continue;
        }
        // For accepted rows only the check runs, and the result is read from the requests it has
        // gathered.
        AddComponentRequests toAdd(kMemTempAlloc);
        AddComponentRequests pending(kMemTempAlloc);
        EXPECT_TRUE(CanAddComponent(host, &TypeRecords::MonoBehaviour, c.added, toAdd, pending, &error)) << error.c_str();
        ASSERT_EQ(1u, toAdd.size());
        EXPECT_EQ(c.added, toAdd[0].scriptClass);
    }
}
// A required class is satisfied by a pending request or a component of its class or a derived one;
// otherwise an engine component class is added as its native type and a script class through its
// script asset, before the requiring script. A script class without an asset is left out.
TEST_F(ScriptComponentChecksTest, RequiredClassesAreAddedFirstUnlessPresent)
{
    (void)s_RequirementsDeclared;
    ScriptingClassPtr needsTransform = VO2ROD_CLASS(ChecksTests_NeedsTransform);
    ScriptingClassPtr needsFree = VO2ROD_CLASS(ChecksTests_NeedsFree);
    ScriptingClassPtr free = VO2ROD_CLASS(ChecksTests_Free);
    enum Existing
    {
        kNothing,
        kTransform,
        kFreeScript
    };
    // The native type to create and, for scripts, the managed class. An engine component such as
    // Transform has a null class, while script requests share the type MonoBehaviour and differ by
    // class alone.
    struct Request
    {
        const Vuruz::Type* type;
        ScriptingClassPtr klass;
    };
    const struct
    {
        const char* label;
        Existing existing;
        bool freeHasAsset;
        ScriptingClassPtr added;
        // In the order of adding: what is required comes before the script that requires it.
        // NeedsTransform on an empty host gives Transform and then NeedsTransform, but
        // NeedsTransform alone if a Transform is there.
        std::vector<Request> toAdd;
    } cases[] = {
        {"engine class added first", kNothing, false, needsTransform,
         {{&TypeRecords::Transform, nullptr}, {&TypeRecords::MonoBehaviour, needsTransform}}},
        {"engine class present", kTransform, false, needsTransform, {{&TypeRecords::MonoBehaviour, needsTransform}}},
        {"script class without asset", kNothing, false, needsFree, {{&TypeRecords::MonoBehaviour, needsFree}}},
        {"script class added first", kNothing, true, needsFree,
         {{&TypeRecords::MonoBehaviour, free}, {&TypeRecords::MonoBehaviour, needsFree}}},
        {"script class present", kFreeScript, true, needsFree, {{&TypeRecords::MonoBehaviour, needsFree}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // An asset made for one row remains listed for the later ones, so it is made only if none
        // is found. For the same reason the row without an asset must stay ahead of those with
        // one.
        if (c.freeHasAsset && FindMonoScriptForClass(GetMonoManager().GetScriptInstanceIDs(), free) == nullptr)
            NewScriptAsset(free, "Free");
        GameObject& host = NewHost();
        if (c.existing == kTransform)
            AttachTransform(host);
        else if (c.existing == kFreeScript)
            AttachScript(host, free);
        // Left empty in all rows, so that a requirement can be met only by what is on the host.
        AddComponentRequests toAdd(kMemTempAlloc);
        AddComponentRequests pending(kMemTempAlloc);
        core::string error;
        ASSERT_TRUE(CanAddComponent(host, &TypeRecords::MonoBehaviour, c.added, toAdd, pending, &error)) << error.c_str();
        // Has to be fatal, because the loop below indexes the expected list by the size of the
        // actual one.
        ASSERT_EQ(c.toAdd.size(), toAdd.size());
        for (size_t i = 0; i < toAdd.size(); ++i)
        {
            EXPECT_EQ(c.toAdd[i].type, toAdd[i].type) << i;
            EXPECT_EQ(c.toAdd[i].klass, toAdd[i].scriptClass) << i;
        }
    }
}
} // namespace
