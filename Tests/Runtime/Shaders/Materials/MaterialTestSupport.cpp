/*
 * Sets up and tears down the engine state the material tests run in, and makes their shaders and
 * materials. SetUp has to run before any helper, since the helpers produce objects of the
 * registered classes. Shaders come from a serialized form that is parsed in memory; materials are
 * either produced empty or read from the bytes the data tool writes. A log collector, registered
 * with the global callbacks for the life of the fixture, lets tests count messages.
 */
#include "Tests/Runtime/Shaders/Materials/MaterialTestSupport.h"
#include <memory>
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

namespace
{
// Exists from SetUp to TearDown, so stored references can be turned into objects in between.
std::unique_ptr<InstanceIDReferenceHooks> s_References;
}

ContextLogCollector::ContextLogCollector()
{
    // The callback keeps this address, which is why the class cannot be copied.
    GetGlobalCallbacks().logCallbacks.Register(&Record, this);
}

ContextLogCollector::~ContextLogCollector()
{
    GetGlobalCallbacks().logCallbacks.Unregister(&Record, this);
}

void ContextLogCollector::Record(void* self, const LogRecord& record, LogType, bool)
{
    static_cast<ContextLogCollector*>(self)->entries.push_back({record.message, record.mode, record.instanceID});
}

// File index 0 means the same file; the path id is the one the hooks assign to the object.
LocalSerializedObjectIdentifier StoredReferenceOf(const Object& object)
{
    return LocalSerializedObjectIdentifier{0, InstanceIDReferenceHooks::PathIDOf(object)};
}

void MaterialTest::SetUp()
{
    RestartTestEngine(EngineStart::kClasses);
    ResetGraphicsCaps();
    SetGfxDevice(&m_Device);
    s_References.reset(new InstanceIDReferenceHooks());
}

void MaterialTest::TearDown()
{
    // Objects go first, while the hooks, the classes and the device they may use are still there.
    DeleteAllObjects();
    s_References.reset();
    TypeManager::Get().CallCleanupClass();
    CleanupObjectUnit();
    SetGfxDevice(nullptr);
    ResetGraphicsCaps();
}

SerializedPass MaterialTest::PlainPass(const char* name)
{
    return MakePlainTestPass(name);
}

// Takes the form by value, so setting the name leaves the caller's copy alone.
Shader& MaterialTest::MakeShader(const char* name, SerializedShader serialized)
{
    serialized.m_Name = name;
    Shader& shader = MakeParsedTestShader(serialized);
    shader.UpdateShadowCasterPass();
    return shader;
}

Shader& MaterialTest::MakeShader(const char* name, const std::vector<TestShaderProperty>& properties)
{
    return MakeShader(name, MakePropertyTestShaderForm(properties));
}

// The material has reset fields and no shader, and is not woken; tests assign what they need.
Material& MaterialTest::NewMaterial()
{
    Object* object =
        Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    object->ResetFields();
    return *static_cast<Material*>(object);
}

Material& MaterialTest::LoadMaterial(const MaterialDescription& description)
{
    ObjectBody body;
    std::string error;
    // A failure is reported with the tool's message but does not stop the function.
    EXPECT_TRUE(MakeMaterialBody(description, body, error)) << error;
    Material& material = NewMaterial();
    StoredBytes(body.bytes).ReadBinary(material);
    material.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return material;
}

std::vector<uint8_t> MaterialTest::WriteBody(Material& material)
{
    return MakeObjectBody(material).bytes;
}

// Counts entries whose whole text equals the message, not those that just contain it.
size_t MaterialTest::CountLogged(const std::string& message) const
{
    size_t count = 0;
    for (const ContextLogCollector::Entry& entry : m_Log.entries)
        count += entry.message == message ? 1 : 0;
    return count;
}
