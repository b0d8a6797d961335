/*
 * Brings up the object system, a GL device and a script mapper for each test, and builds the small
 * scene that the GI tests draw. A shader made from JSON goes into a material, the material onto a
 * quad's renderer, and the renderer through the meta pass, which returns texels to compare. The
 * builders are static but create engine objects, so they need a finished SetUp. What they create
 * is left for TearDown to delete while the device is still running.
 */
#pragma once
// The OpenGL ES device (Mesa, surfaceless) with the object model, pass application and a script
// mapper, for GI drawing read back as pixels; shaders come from the data tool's stored form.
#include <gtest/gtest.h>
#include <array>
#include <map>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GI/Enlighten/GIMetaPass.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/DataTool/StoredShaderSupport.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestDevice.h"
#include "Tools/DataTool/Shaders/GIShaderSources.h"

// Read-back pixels, R, G, B, A.
typedef std::array<uint8_t, 4> Texel;

// A constant colour, for passes whose output must not win.
inline const char kBlueGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec2 in_TEXCOORD1;
uniform highp mat4 vuruz_MatrixVP;
void main()
{
    gl_Position = vuruz_MatrixVP * vec4(in_TEXCOORD1, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
precision highp float;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = vec4(0.0, 0.0, 1.0, 1.0);
}
#endif
)";

// A derived fixture that overrides SetUp calls this one first, and in TearDown calls this one
// last, so its own steps run while the device and the mapper exist.
class GIRenderingGLESTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        InitializeFloatToHalfTable();
        // Clears what an earlier test in the same process may have left before the object system
        // is started afresh.
        CleanupObjectUnit();
        InitializeObjectUnit();
        // The classes are registered before the types are initialised, and messages are finalised
        // before the class initialisers run. Objects can be produced only after these steps.
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        FinalizeEngineMessages();
        TypeManager::Get().CallInitializeClass();
        GetMessageHandler().Initialize();
        m_GLES.Start(16);
        // On failure this leaves SetUp early with m_Mapper still null. GoogleTest then skips the
        // test body but still runs TearDown.
        ASSERT_NE(nullptr, m_GLES.Get());
        RegisterShaderPropertyLookup();
        InitializePassApplication();
        m_Mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        // Publishes the mapper as the manager that shader lookups by name go through. A shader
        // added to m_Mapper is then found by the code under test.
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
    }
    void TearDown() override
    {
        // Cleared first, because DeleteAllObjects destroys the mapper and the context would
        // otherwise keep a dangling pointer.
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        CleanupRenderBufferManager();
        DeleteAllObjects();
        CleanupPassApplication();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        // Stopped last, so that buffers and objects released above still have a device to release
        // from.
        m_GLES.Stop();
    }

    // The GI shaders' programs and the test's own.
    static Shader& NewShader(const std::string& json, const std::map<std::string, std::string>& extra = {})
    {
        std::map<std::string, std::string> programs = {{"meta.glsl", kGIMetaGLSL}, {"blue.glsl", kBlueGLSL}};
        // insert keeps existing keys, so an extra program can't replace meta.glsl or blue.glsl.
        // The loop below assigns instead, so a debug shader's file wins over an extra one of the
        // same name.
        programs.insert(extra.begin(), extra.end());
        for (const GIDebugShaderSource& source : kGIDebugShaderSources)
            programs[source.file] = source.glsl;
        return NewStoredShader(json,
                               [&programs](const std::string& file, std::vector<uint8_t>& bytes)
                               {
                                   // Serves a program by the file name in the JSON. An unknown
                                   // name returns false, and a known one gives the source bytes
                                   // without a terminating zero. The map is captured by reference,
                                   // so the callback is valid only until NewShader returns.
                                   const auto found = programs.find(file);
                                   if (found == programs.end())
                                       return false;
                                   bytes.assign(found->second.begin(), found->second.end());
                                   return true;
                               });
    }
    // A unit quad whose UVs and lightmap UVs span the unit square.
    static Mesh& NewQuad()
    {
        Object* object = Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), 0, kMemGeometry, kCreateObjectDefault);
        object->ResetFields();
        Mesh& mesh = static_cast<Mesh&>(*object);
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        // One pair per vertex, equal to its x and y, so vertex 2 is at (1, 1) in both. The same
        // array fills channels 0 and 1, and the quad covers the same square whether it is drawn by
        // position or by lightmap UV.
        const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        mesh.SetVertices(positions, 4);
        mesh.SetUVs(1, uvs, 2, 4);
        // Two triangles share the diagonal from vertex 0 to vertex 2 and wind the same way.
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh.SetUVs(0, uvs, 2, 4);
        mesh.SetTriangles(0, kPrimitiveTriangles, indices, 6, true, 0);
        return mesh;
    }
    // The quad drawn by one material.
    static MeshRenderer& NewQuadRenderer(Material& material)
    {
        Mesh& mesh = NewQuad();
        // The name "Quad" appears in the log message that the meta pass test counts, so changing
        // it breaks that test.
        GameObject& gameObject = CreateGameObject("Quad", "Transform", "MeshRenderer", nullptr);
        MeshRenderer& renderer = *gameObject.QueryComponent<MeshRenderer>();
        // The slot count is set before slot 0 is filled. Material and mesh are linked by instance
        // ID, so both must stay alive until the drawing is done.
        renderer.SetMaterialCount(1);
        renderer.SetMaterialSlot(0, PPtr<Material>(material.GetInstanceID()));
        renderer.SetMeshID(mesh.GetInstanceID());
        return renderer;
    }
    // Rendered at 8 x 8, shrunk to 4 x 4.
    static std::vector<Texel> Albedo(MeshRenderer& renderer, const Vector4f& lightmapST)
    {
        // The lightmap scale and offset decide which part of the target the quad covers: (0.5, 1,
        // 0, 0) squeezes it into the left half.
        const GIMetaPassEntry entry = {renderer.GetInstanceID(), lightmapST, Vector4f(1, 1, 0, 0)};
        // The 9s match no expected colour, so texels the render fails to write are noticed.
        std::vector<Texel> texels(16, Texel{9, 9, 9, 9});
        EXPECT_TRUE(GIMetaPass::RenderAlbedo(8, 8, &entry, 1, texels.data(), 1, 1, kGIMetaAlbedo, true, nullptr));
        return texels;
    }

    ScriptMapper* m_Mapper = nullptr;
    GLESTestDevice m_GLES;
};
