#include "Tests/Runtime/Director/AnimationBindings/BindingTestSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

std::vector<std::string>& NotificationLog()
{
    static std::vector<std::string> s_Log;
    return s_Log;
}

namespace
{
constexpr uint32_t kSerializable = kTypeAttrPublic | kTypeAttrSerializable;

std::string NameOf(ScriptingObject* object)
{
    return object != nullptr ? scripting_class_get_name(scripting_object_get_class(object)) : "null";
}

void OnNotify(ScriptingObject* self, void* origin, ScriptingObject* notification, ScriptingObject* context)
{
    (void)origin;
    NotificationLog().push_back(NameOf(self) + ":" + NameOf(notification) + ":" + NameOf(context));
}
} // namespace

VO2ROD_CLASS_BEGIN(BindingTests_PlayableBehaviour, VUZ_BINDING_TEST_IMAGE, "VuruzEngine.Playables", "PlayableBehaviour",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_FIELD(baseGain, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(BindingTests_Settings, VUZ_BINDING_TEST_IMAGE, "BindingTests", "Settings", kSerializable)
    VO2ROD_FIELD(gain, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(pan, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BindingTests_Mixer, VUZ_BINDING_TEST_IMAGE, "BindingTests", "Mixer",
                   VO2ROD_DEF(BindingTests_PlayableBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(volume, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(muted, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(settings, "BindingTests.Settings", kFieldAttrPublic);
    VO2ROD_FIELD(precise, "System.Double", kFieldAttrPublic);
    VO2ROD_FIELD(count, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(BindingTests_Mood, VUZ_BINDING_TEST_IMAGE, "BindingTests", "Mood", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BindingTests_Script, VUZ_BINDING_TEST_IMAGE, "BindingTests", "Script",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(speed, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(flag, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(count, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(mood, "BindingTests.Mood", kFieldAttrPublic);
    VO2ROD_FIELD(settings, "BindingTests.Settings", kFieldAttrPublic);
    VO2ROD_FIELD(target, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(other, "BindingTests.Other", kFieldAttrPublic);
    VO2ROD_FIELD(anything, "VuruzEngine.Object", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BindingTests_Derived, VUZ_BINDING_TEST_IMAGE, "BindingTests", "Derived",
                   VO2ROD_DEF(BindingTests_Script), kTypeAttrPublic)
    VO2ROD_FIELD(extra, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BindingTests_Other, VUZ_BINDING_TEST_IMAGE, "BindingTests", "Other",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(speed, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()

#define BINDING_ON_NOTIFY()                                                                                          \
    VO2ROD_METHOD("OnNotify", OnNotify, "System.Void", "VuruzEngine.Playables.Playable,System.Object,System.Object", \
                  kMethodAttrPublic | kMethodAttrVirtual)

VO2ROD_CLASS_BEGIN(BindingTests_Receiver, VUZ_BINDING_TEST_IMAGE, "BindingTests", "Receiver", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    BINDING_ON_NOTIFY();
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BindingTests_ReceiverScript, VUZ_BINDING_TEST_IMAGE, "BindingTests", "ReceiverScript",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    BINDING_ON_NOTIFY();
VO2ROD_CLASS_END()

void BindingFixture::SetUp()
{
    // Keeps the classes' registrations linked in.
    ASSERT_EQ(&TypeRecords::MonoBehaviour, MonoBehaviour::GetStaticType());
    ASSERT_EQ(&TypeRecords::Transform, Transform::GetStaticType());
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BINDING_TEST_IMAGE},
                                             {0, 2, 0}));
    InstallManagedReferenceHooks();
    InstallManagedFieldTransfer();
    InitializeManagedTransferers();
    NotificationLog().clear();
}

void BindingFixture::TearDown()
{
    for (int32_t id : m_Objects)
        if (Object* object = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(object, false);
    RemoveManagedFieldTransfer();
    RemoveManagedReferenceHooks();
    DestroyTestMonoManager();
}

GameObject& BindingFixture::NewGameObject(const char* name, GameObject* parent)
{
    GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
    if (parent != nullptr)
        gameObject.QueryComponent<Transform>()->SetParent(parent->QueryComponent<Transform>(), false);
    else
        m_Objects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

MonoBehaviour& BindingFixture::AddScript(GameObject& gameObject, ScriptingClassPtr klass)
{
    core::string error;
    Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, &error);
    EXPECT_NE(nullptr, component) << error.c_str();
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(component);
    gameObject.AppendComponentPair(behaviour);
    behaviour.SetEnabled(true);
    EXPECT_TRUE(SetScriptFromClass(behaviour.GetManagedReference(), behaviour, klass, nullptr));
    return behaviour;
}
