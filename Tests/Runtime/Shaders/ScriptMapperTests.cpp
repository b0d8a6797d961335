/*
 * Tests ScriptMapper, which finds shaders by name, and how its name map is stored and read back.
 * The fixture sets up the object system, class registration and manager context, then registers a
 * mapper as the current one. Tests add light shader objects to it and check which wins when names
 * collide, which older names still resolve, and when the map goes into a stream.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"

namespace
{
// A stand-in shader object: the name map only dereferences references and reads hide flags.
class FakeShader : public Object
{
public:
    explicit FakeShader(MemLabelId label) : Object(label) {}
    // Reports the real Shader type, so code that asks for the object's type sees a shader.
    const Vuruz::Type* GetType() const override { return &TypeRecords::Shader; }
};

// The manager as the root field of a stream.
struct MapperBody
{
    // Borrowed, not owned: the caller keeps the mapper alive and deletes it.
    ScriptMapper* mapper;
    static const char* GetTypeString() { return "ScriptMapper"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { mapper->Transfer(transfer); }
};

class ScriptMapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what an earlier test may have left before the object system starts afresh. Types
        // must be registered and initialised before Produce can make the mapper.
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        InitializeManagerContext();
        mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, mapper);
        SetManagerPtrInContext(ManagerContext::kScriptMapper, mapper);
    }
    void TearDown() override
    {
        // The context lets go of the mapper first, so it never points at a deleted manager.
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        for (Object* shader : shaders)
            DeleteObject(shader);
        DeleteObject(mapper);
        CleanupObjectUnit();
    }
    // Makes a shader object, gives it an instance ID and adds it to the mapper under the name.
    // Hide flags are set before AddShader, so they are in place whenever the map reads them. The
    // fixture deletes the object.
    Object* Shader(const char* name, int32_t hideFlags = 0)
    {
        void* memory = MallocWithLabel(sizeof(FakeShader), kMemBaseObject, alignof(FakeShader), __FILE__, __LINE__);
        Object* shader = Object::AssignNewInstanceID(new (memory) FakeShader(kMemBaseObject));
        shader->SetHideFlags(hideFlags);
        shaders.push_back(shader);
        mapper->AddShader(shader->GetInstanceID(), core::string(name));
        return shader;
    }

    ScriptMapper* mapper = nullptr;
    std::vector<Object*> shaders;
};

TEST_F(ScriptMapperTest, HiddenShadersDoNotReplaceEarlierOnes)
{
    EXPECT_EQ(mapper, GetScriptMapper());
    // Runtime instance IDs are negative and count down: later objects sort first.
    Object* visible = Shader("A");
    // The later "A" has hide flags and must not displace the visible one.
    Shader("A", 61);
    EXPECT_EQ(visible, mapper->FindShader(core::string("A")));

    Object* firstB = Shader("B");
    Object* secondB = Shader("B");
    // Among visible shaders the higher ID wins. With IDs -10 and -12 that is -10, the one created
    // first when IDs count down.
    Object* expected = firstB->GetInstanceID() > secondB->GetInstanceID() ? firstB : secondB;
    EXPECT_EQ(expected, mapper->FindShader(core::string("B")));

    Object* hidden1 = Shader("C", 61);
    Object* hidden2 = Shader("C", 61);
    // When all candidates are hidden the rule turns round and the lowest ID wins, so -12 beats
    // -10.
    Object* lowest = hidden1->GetInstanceID() < hidden2->GetInstanceID() ? hidden1 : hidden2;
    EXPECT_EQ(lowest, mapper->FindShader(core::string("C")));
}

TEST_F(ScriptMapperTest, AlternativeNames)
{
    Object* diffuse = Shader("Legacy Shaders/Diffuse");
    Object* specular = Shader("Legacy Shaders/Specular");
    // No shader is called "Diffuse"; the lookup falls back to the alternative name.
    EXPECT_EQ(diffuse, mapper->FindShader(core::string("Diffuse")));
    // The leading space is part of the old name. Matching is exact, so the calls below without the
    // space or with a lower-case letter find nothing.
    EXPECT_EQ(specular, mapper->FindShader(core::string(" Glossy")));
    EXPECT_EQ(nullptr, mapper->FindShader(core::string("diffuse")));
    EXPECT_EQ(nullptr, mapper->FindShader(core::string("Glossy")));
    EXPECT_STREQ("Skybox/6 Sided", FindAlternativeShaderName(core::string("RenderFX/Skybox")));
    // The mapping goes one way, from the old name to the new, so a current name has no
    // alternative.
    EXPECT_EQ(nullptr, FindAlternativeShaderName(core::string("Skybox/6 Sided")));
}

TEST_F(ScriptMapperTest, PreloadFlagDecidesWhetherTheMapIsStored)
{
    Shader("X");
    Shader("Y");
    const TransferInstructionFlags onlyPreloaded = static_cast<TransferInstructionFlags>(0x2000000);
    mapper->m_PreloadShaders = false;
    MapperBody body{mapper};
    const std::vector<uint8_t> without = WriteStream(body, onlyPreloaded);
    // With this flag and preloading off, only one byte is written and the two shaders are left
    // out.
    EXPECT_EQ(1u, without.size());
    mapper->m_PreloadShaders = true;
    const std::vector<uint8_t> with = WriteStream(body, onlyPreloaded);
    // With preloading on, the two entries must take the stream past 28 bytes.
    EXPECT_GT(with.size(), 4u + 2 * 12);

    // This second mapper is not put in the manager context, and the test deletes it itself because
    // the fixture only knows the first.
    ScriptMapper* read = static_cast<ScriptMapper*>(
        Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
    MapperBody readBody{read};
    // The stream is written without the flag this time and carries both the map and the preload
    // setting.
    ASSERT_TRUE(ReadStream(WriteStream(body), readBody));
    EXPECT_TRUE(read->m_PreloadShaders);
    EXPECT_EQ(2u, read->m_Shaders.m_ObjectToName.size());
    // Reading must also fill the lookup by name, not just the list from object to name.
    EXPECT_EQ(1u, read->m_Shaders.m_NameToObject.count(core::string("X")));
    DeleteObject(read);
}
} // namespace
