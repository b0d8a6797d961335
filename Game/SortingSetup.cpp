/*
 * Walks the object array once at start, giving each object's renderer the shared sorting order and
 * moving the object under the new parent. Brighten is independent of that pass and is registered
 * as public so that it can be called from outside.
 */
#include "Game/SortingSetup.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
const float kBrightIntensity = 1.5f;
}

void SortingSetup_Start(Game_SortingSetup* self)
{
    Need(self->objects);
    const int32_t count = scripting_array_length32(self->objects);
    for (int32_t i = 0; i < count; ++i)
    {
        // The array holds references, so the element address points at a pointer and is
        // dereferenced once to reach the object.
        auto* object = *static_cast<VuruzEngine_GameObject**>(scripting_array_element_address(self->objects, sizeof(void*), i));
        Need(object);
        auto* renderer = reinterpret_cast<VuruzEngine_Renderer*>(
            GameObject_GetComponent(object, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Renderer))));
        Renderer_set_sortingOrder(renderer, kSortingSetupOrder);
        // The final true keeps the world position; with false the old local values would be read
        // relative to the new parent and the object would jump.
        Transform_SetParent(reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(object)), self->newParent,
                            true);
    }
}

// Sets a fixed value instead of adding to the current one, so repeated calls leave the light at
// 1.5.
void SortingSetup_Brighten(Game_SortingSetup* self)
{
    Light_set_intensity(self->light, kBrightIntensity);
}

VO2ROD_CLASS_BEGIN(Game_SortingSetup, VUZ_GAME_IMAGE, "", "SortingSetup", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(newParent, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(objects, "VuruzEngine.GameObject[]", kFieldAttrPublic);
    VO2ROD_FIELD(light, "VuruzEngine.Light", kFieldAttrPublic);
    VO2ROD_METHOD("Start", SortingSetup_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Brighten", SortingSetup_Brighten, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
