/*
 * Copies one prefab on Start and logs the name of the copy. The other six asset fields are only
 * held: Start does not read them, but their registration makes them fields of the script class.
 */
#include "Tools/SampleBundle/Scripts/AssetHolder.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Object.h"

void AssetHolder_Start(PlayerSample_AssetHolder* self)
{
    // An unset prefab is logged and ends Start, so Instantiate is not called with null.
    if (self->prefab == nullptr)
    {
        Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new("AssetHolder: no prefab")));
        return;
    }
    // The message takes its name from the copy, not from the prefab, so it shows the name
    // Instantiate gave it.
    VuruzEngine_Object* copy = EngineObject_Instantiate(self->prefab);
    Debug_Log(reinterpret_cast<ScriptingObject*>(
        String_ConcatObjects(reinterpret_cast<ScriptingObject*>(scripting_string_new("AssetHolder: instantiated ")),
                             reinterpret_cast<ScriptingObject*>(EngineObject_get_name(copy)))));
}

VO2ROD_CLASS_BEGIN(PlayerSample_AssetHolder, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "AssetHolder",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(prefab, "VuruzEngine.GameObject", kFieldAttrPublic);
// The struct holds each asset as a plain VuruzEngine_Object pointer; the exact asset type stands
// only in these registrations.
VO2ROD_FIELD(material, "VuruzEngine.Material", kFieldAttrPublic);
VO2ROD_FIELD(mesh, "VuruzEngine.Mesh", kFieldAttrPublic);
VO2ROD_FIELD(computeShader, "VuruzEngine.ComputeShader", kFieldAttrPublic);
VO2ROD_FIELD(atlas, "VuruzEngine.U2D.SpriteAtlas", kFieldAttrPublic);
VO2ROD_FIELD(mixerGroup, "VuruzEngine.Audio.AudioMixerGroup", kFieldAttrPublic);
VO2ROD_FIELD(sprite, "VuruzEngine.Sprite", kFieldAttrPublic);
VO2ROD_METHOD("Start", AssetHolder_Start, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
