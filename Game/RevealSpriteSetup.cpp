/*
 * Fills in a paint mask canvas before it is used and picks the object that shows it. Start works
 * on the shared canvas: it supplies a camera and any of the surface, brush and progress materials
 * that are not there yet, then activates the object chosen by surfaceKind and hands its transform
 * to the canvas. Whatever the canvas already had is kept, apart from the brush scale and the
 * surface transform. SetBrushTexture and ResetMask serve callers after that setup.
 */
#include "Game/RevealSpriteSetup.h"
#include "Game/GameImage.h"
#include "Game/PaintMaskCanvas.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/Graphic.h"
#include "UI/Widgets/Image.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Sprite.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Texture2D.h"

namespace
{
// The engine's own conversion is used because a pointer can be non-null while the engine object
// behind it has been destroyed; a plain null test would miss that.
bool Alive(void* object)
{
    return EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(object));
}

VuruzEngine_Material* NewMaterial(VuruzEngine_Shader* shader)
{
    auto* material = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    Material_ctor(material, shader);
    return material;
}

// GetComponent looks up by reflection type, so the class is first turned into its type object.
ScriptingObject* ComponentOf(VuruzEngine_GameObject* gameObject, ScriptingClass* klass)
{
    return GameObject_GetComponent(gameObject, scripting_class_get_type_object(klass));
}

// Activates the chosen surface and hides the others. Slots that are empty or destroyed are
// skipped, so a prefab need not fill all three.
void ShowOnly(Game_RevealSpriteSetup* self, VuruzEngine_GameObject* chosen)
{
    VuruzEngine_GameObject* const surfaces[] = {self->meshSurface, self->spriteSurface, self->imageSurface};
    for (VuruzEngine_GameObject* surface : surfaces)
        if (Alive(surface))
            GameObject_SetActive(surface, surface == chosen);
}
} // namespace

void RevealSpriteSetup_Start(Game_RevealSpriteSetup* self)
{
    Game_PaintMaskCanvas* canvas = self->maskCanvas;
    // The camera is chosen in order: the canvas's own, then the one set on this component, then
    // the main camera.
    if (!Alive(canvas->camera))
        canvas->camera = Alive(self->camera) ? self->camera : Camera_get_main();
    // Only a material made here goes onto the surface: one the canvas already had stays the canvas's.
    VuruzEngine_Material* surfaceMaterial = nullptr;
    if (!Alive(canvas->surfaceMaterial))
    {
        surfaceMaterial = NewMaterial(self->surfaceShader);
        Material_set_mainTexture(surfaceMaterial, &Sprite_get_texture(self->surfaceSprite)->base);
        canvas->surfaceMaterial = surfaceMaterial;
    }
    if (!Alive(canvas->brushMaterial))
    {
        // The brush material is kept here as well as on the canvas, so that SetBrushTexture later
        // changes the very object the canvas holds.
        self->brushMaterial = NewMaterial(self->brushShader);
        Material_set_mainTexture(self->brushMaterial, self->brushTexture);
        canvas->brushMaterial = self->brushMaterial;
    }
    // Copied without a check, unlike the materials: the scale set on this component replaces the
    // canvas's value.
    canvas->brushScale = self->brushScale;
    if (!Alive(canvas->progressMaterial))
    {
        // The threshold has an effect just in this branch; the plain progress shader never
        // receives it.
        if (self->useThreshold)
        {
            canvas->progressMaterial = NewMaterial(self->thresholdProgressShader);
            Material_SetFloat(canvas->progressMaterial, scripting_string_new(kRevealThresholdProperty),
                              self->threshold);
        }
        else
            canvas->progressMaterial = NewMaterial(self->progressShader);
    }
    // An unknown kind, such as 3, gives null, and so does an unassigned slot. Start then returns
    // with the canvas materials prepared but the active state of the three surfaces untouched.
    VuruzEngine_GameObject* chosen = self->surfaceKind == kRevealSurfaceMesh     ? self->meshSurface
                                     : self->surfaceKind == kRevealSurfaceSprite ? self->spriteSurface
                                     : self->surfaceKind == kRevealSurfaceImage  ? self->imageSurface
                                                                                 : nullptr;
    if (chosen == nullptr)
        return;
    ShowOnly(self, chosen);
    canvas->surface = reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(chosen));
    switch (self->surfaceKind)
    {
    case kRevealSurfaceMesh:
        // The shared material is set because the renderer's per-instance one would be a clone, and
        // changes made through the canvas would no longer show on the surface.
        Renderer_set_sharedMaterial(
            reinterpret_cast<VuruzEngine_Renderer*>(ComponentOf(chosen, VO2ROD_CLASS(VuruzEngine_Renderer))),
            surfaceMaterial);
        break;
    case kRevealSurfaceSprite:
    {
        auto* renderer =
            reinterpret_cast<VuruzEngine_SpriteRenderer*>(ComponentOf(chosen, VO2ROD_CLASS(VuruzEngine_SpriteRenderer)));
        SpriteRenderer_set_sprite(renderer, self->surfaceSprite);
        Renderer_set_sharedMaterial(reinterpret_cast<VuruzEngine_Renderer*>(renderer), surfaceMaterial);
        break;
    }
    // Just the image kind arrives here: mesh and sprite have their own cases, and other values
    // left chosen null and returned above.
    default:
    {
        auto* image = reinterpret_cast<VuruzEngine_UI_Image*>(ComponentOf(chosen, VO2ROD_CLASS(VuruzEngine_UI_Image)));
        Image_set_sprite(image, self->surfaceSprite);
        Graphic_set_material(reinterpret_cast<VuruzEngine_UI_Graphic*>(image), surfaceMaterial);
        break;
    }
    }
}

// Works on the material made by Start, so call it after Start has run. The change applies to that
// one material and leaves the brushTexture field as it was.
void RevealSpriteSetup_SetBrushTexture(Game_RevealSpriteSetup* self, VuruzEngine_Texture* texture)
{
    Material_set_mainTexture(self->brushMaterial, texture);
}

void RevealSpriteSetup_ResetMask(Game_RevealSpriteSetup* self)
{
    PaintMaskCanvas_ResetMask(self->maskCanvas);
}

namespace
{
// Defaults for a newly created component; values saved in a scene or prefab replace them. A brush
// scale left at zero would give the brush no size, hence 1 by 1.
void RevealSpriteSetup_ctor(Game_RevealSpriteSetup* self)
{
    self->threshold = 0.33f;
    self->brushScale = VuruzEngine_Vector2{1.0f, 1.0f};
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_RevealSpriteSetup, VUZ_GAME_IMAGE, "", "RevealSpriteSetup",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(camera, "VuruzEngine.Camera", kFieldAttrPublic);
    // Registered as a plain integer, so saved values must keep to the numbers of
    // RevealSurfaceKind: 0 mesh, 1 sprite, 2 image.
    VO2ROD_FIELD(surfaceKind, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(surfaceSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(useThreshold, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(threshold, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(brushTexture, "VuruzEngine.Texture", kFieldAttrPublic);
    VO2ROD_FIELD(brushScale, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(maskCanvas, "PaintMaskCanvas", kFieldAttrPublic);
    VO2ROD_FIELD(meshSurface, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(spriteSurface, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(imageSurface, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(surfaceShader, "VuruzEngine.Shader", kFieldAttrPublic);
    VO2ROD_FIELD(brushShader, "VuruzEngine.Shader", kFieldAttrPublic);
    VO2ROD_FIELD(progressShader, "VuruzEngine.Shader", kFieldAttrPublic);
    VO2ROD_FIELD(thresholdProgressShader, "VuruzEngine.Shader", kFieldAttrPublic);
    VO2ROD_FIELD(brushMaterial, "VuruzEngine.Material", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", RevealSpriteSetup_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SetBrushTexture", RevealSpriteSetup_SetBrushTexture, "System.Void", "VuruzEngine.Texture",
                  kMethodAttrPublic);
    VO2ROD_METHOD("ResetMask", RevealSpriteSetup_ResetMask, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD(".ctor", RevealSpriteSetup_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
