/*
 * Draws the start-up splash on the graphics device and supplies the resources it needs. The
 * sequence calls in through a Hooks table that InstallPlayerHooks hands over: the material is made
 * once from a built-in shader, and DrawFrame then asks the sequence for the frame's quads and
 * draws them one by one. The only changing state kept here is the material's instance id; until a
 * material has been made, a frame can be cleared but shows no quads.
 */
#include "Runtime/Graphics/SplashScreenDrawing.h"
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Camera/PixelMatrices.h"
#include "Runtime/Camera/SavedDeviceMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/SplashScreen.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace PlayerSplashScreen
{
namespace
{
const char* const kEngineLogoName = "VuruzSplash-cube.png";
// Hidden, and never saved or unloaded with the scenes.
constexpr int32_t kHideAndDontSave = 61;
// Held as an id, not a pointer: DrawingMaterial looks it up on each use, so a material destroyed
// in the meantime reads as missing instead of leaving a dangling pointer. 0 means none was made.
int32_t s_MaterialID = 0;

Material* DrawingMaterial()
{
    Object* object = s_MaterialID != 0 ? InstanceIDToObjectMap::find(s_MaterialID) : nullptr;
    return object != nullptr && object->Is<Material>() ? static_cast<Material*>(object) : nullptr;
}

// Keeps a material that is still alive, so repeated calls make no duplicates; one that is gone is
// made anew.
bool MakeDrawingMaterial()
{
    if (DrawingMaterial() != nullptr)
        return true;
    ScriptMapper* mapper = GetScriptMapper();
    Object* shader = mapper != nullptr ? mapper->FindShader(core::string("Hidden/Internal-GUITexture")) : nullptr;
    if (shader == nullptr || !shader->Is<Shader>())
        return false;
    Material* material = Material::CreateMaterial(static_cast<Shader*>(shader), kHideAndDontSave);
    s_MaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material != nullptr;
}

Sprite* LoadEngineLogo()
{
    Object* logo = GetBuiltinResourceTable().GetResource(&TypeRecords::Sprite, core::string(kEngineLogoName));
    return logo != nullptr && logo->Is<Sprite>() ? static_cast<Sprite*>(logo) : nullptr;
}

// Goes by name and ignores the argument. The sprite and its texture are two entries under the same
// name, told apart by type, so both have to be unloaded.
void UnloadEngineLogo(Sprite*)
{
    BuiltinResourceTable& table = GetBuiltinResourceTable();
    table.UnloadResource(&TypeRecords::Sprite, core::string(kEngineLogoName));
    table.UnloadResource(&TypeRecords::Texture2D, core::string(kEngineLogoName));
}

// Null for an id that no longer names a live texture; DrawQuad then skips that one quad and the
// rest of the frame still draws.
Texture* QuadTexture(int32_t instanceID)
{
    if (instanceID == 0)
        return GetWhiteTexture();
    Object* object = InstanceIDToObjectMap::find(instanceID);
    return object != nullptr && object->Is<Texture>() ? static_cast<Texture*>(object) : nullptr;
}

void DrawQuad(GfxDevice& device, Material& material, const Quad& quad)
{
    Texture* texture = QuadTexture(quad.texture);
    if (texture == nullptr)
        return;
    static const FastPropertyName kMainTex("_MainTex");
    // Must come before SetPass, which applies the material as it stands at that moment. All quads
    // share one material, so the texture is set again for each.
    material.SetTexture(kMainTex, texture);
    const Shader* shader = material.GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const uint32_t channels = material.SetPass(0, GetDefaultPassContext(), subShader, 0);
    // All ones: the pass could not be applied.
    if (channels == static_cast<uint32_t>(-1))
        return;
    device.ImmediateBegin(kPrimitiveQuads, channels);
    // The shader doubles the colour.
    device.ImmediateColor(quad.color[0] * 0.5f, quad.color[1] * 0.5f, quad.color[2] * 0.5f, quad.color[3] * 0.5f);
    // In order around the outline: bottom-left, top-left, top-right, bottom-right. A quad at (10,
    // 20) of size 100 x 50 gives (10, 20), (10, 70), (110, 70), (110, 20).
    const float corners[4][4] = {
        {quad.x, quad.y, quad.u, quad.v},
        {quad.x, quad.y + quad.height, quad.u, quad.v + quad.vHeight},
        {quad.x + quad.width, quad.y + quad.height, quad.u + quad.uWidth, quad.v + quad.vHeight},
        {quad.x + quad.width, quad.y, quad.u + quad.uWidth, quad.v},
    };
    for (const float* corner : corners)
    {
        device.ImmediateTexCoordAll(corner[2], corner[3], 0);
        device.ImmediateVertex(corner[0], corner[1], 0);
    }
    device.ImmediateEnd();
}
} // namespace

Hooks PlayerHooks()
{
    // Zeroed first, so the entries not set below stay null.
    Hooks hooks = {};
    hooks.loadEngineLogo = &LoadEngineLogo;
    hooks.unloadEngineLogo = &UnloadEngineLogo;
    hooks.makeDrawingMaterial = &MakeDrawingMaterial;
    hooks.drawFrame = &DrawFrame;
    return hooks;
}

void InstallPlayerHooks()
{
    SetHooks(PlayerHooks());
}

void DrawFrame(bool clearFirst)
{
    GfxDevice& device = GetGfxDevice();
    if (!device.IsValidState())
        return;
    // Only a frame begun here is ended here; a caller already inside a frame keeps it open.
    const bool beginFrame = !device.IsInsideFrame();
    if (beginFrame)
        device.BeginFrame();
    const bool linear = GetActiveColorSpace() == 1;
    if (clearFirst)
    {
        float c[4];
        GetClearColor(linear, c);
        device.Clear(kGfxClearAll, ColorRGBAf(c[0], c[1], c[2], c[3]), 1.0f, 0);
    }
    ScreenManager* screen = GetScreenManagerPtr();
    const float width = screen != nullptr ? float(screen->GetWidth()) : 0.0f;
    const float height = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
    {
        // Has its own block so that the saved matrices go back before EndFrame and later drawing
        // does not inherit the pixel projection.
        SavedDeviceMatrices saved(device);
        LoadPixelMatrix(Rectf{0.0f, 0.0f, width, height}, device, true);
        // Programs take the view-projection, which a new projection alone leaves as it was.
        device.UpdateViewProjectionMatrix();
        device.SetViewport(GfxRectInt{0, 0, int32_t(width), int32_t(height)});
        std::vector<Quad> quads;
        CollectFrameQuads(width, height, linear, quads);
        if (Material* material = DrawingMaterial())
            for (const Quad& quad : quads)
                DrawQuad(device, *material, quad);
    }
    if (beginFrame)
        device.EndFrame();
}
} // namespace PlayerSplashScreen
