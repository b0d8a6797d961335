/*
 * Shows one level as a preview picture with two text lines and opens that level's card when
 * tapped. LevelThumbnail_Fill takes the level number, loads the picture, and keeps the number and
 * the level's scene name on the object. LevelThumbnail_OnTap later hands those two to the
 * bootstrap and asks the scene loader for the card scene, so a tap before any fill finds no scene
 * name and does nothing.
 */
#include "Game/LevelThumbnail.h"
#include <string>
#include "Game/AllPictureData.h"
#include "Game/GameBootstrap.h"
#include "Game/GameImage.h"
#include "Game/LevelLockSprite.h"
#include "Game/SceneLoader.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "UI/Text/Text.h"
#include "UI/Widgets/Image.h"
#include "VuruzEngine/CoreModule/Resources.h"

const char* const kThumbnailPathPrefix = "Thumbnails/";

namespace
{
int32_t get_LevelId(Game_LevelThumbnail* self)
{
    return self->levelId;
}

// Changes the number alone: the picture, texts and scene name stay those of the last fill, so
// switching levels takes LevelThumbnail_Fill.
void set_LevelId(Game_LevelThumbnail* self, int32_t value)
{
    self->levelId = value;
}
} // namespace

void LevelThumbnail_Fill(Game_LevelThumbnail* self, int32_t levelId)
{
    self->levelId = levelId;
    if (self->preview != nullptr)
    {
        // The file part of the path comes from LevelNumberName, so the pictures must be named the
        // way it writes numbers.
        ScriptingString* path = String_Concat2(scripting_string_new(kThumbnailPathPrefix), LevelNumberName(levelId));
        VuruzEngine_Object* sprite =
            Resources_Load(path, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Sprite)));
        Image_set_sprite(self->preview, reinterpret_cast<VuruzEngine_Sprite*>(sprite));
    }
    self->sceneName = AllPictureData_SceneNameOf(AllPictureData_get_Instance(), levelId);
    ScriptingString* first = nullptr;
    ScriptingString* second = nullptr;
    // The key is the plain decimal number: level 12 looks up 12, with no padding or prefix.
    TranslationTable_GetTextPair(TranslationTable_get_Instance(), scripting_string_new(std::to_string(levelId).c_str()),
                             &first, &second);
    if (self->titleLabel != nullptr)
        Text_set_text(self->titleLabel, first);
    if (self->subtitleLabel != nullptr)
        Text_set_text(self->subtitleLabel, second);
}

void LevelThumbnail_OnTap(Game_LevelThumbnail* self)
{
    if (String_IsNullOrEmpty(self->sceneName))
        return;
    // A refused trigger ends the tap before the bootstrap is written, so the current level stays
    // as it was.
    if (!SetTransitionTrigger())
        return;
    Game_GameBootstrap* bootstrap = GameBootstrap_Require();
    bootstrap->currentLevel = self->levelId;
    bootstrap->currentLevelScene = self->sceneName;
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), scripting_string_new(kLevelCardScene));
}

VO2ROD_CLASS_BEGIN(Game_LevelThumbnail, VUZ_GAME_IMAGE, "", "LevelThumbnail", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(preview, "VuruzEngine.UI.Image", kFieldAttrPublic);
    VO2ROD_FIELD(titleLabel, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_FIELD(subtitleLabel, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_FIELD(levelId, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(sceneName, "System.String", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    const uint32_t accessor = api | kMethodAttrSpecialName;
    VO2ROD_METHOD("Fill", LevelThumbnail_Fill, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("OnTap", LevelThumbnail_OnTap, "System.Void", "", api);
    VO2ROD_METHOD("get_LevelId", get_LevelId, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_LevelId", set_LevelId, "System.Void", "System.Int32", accessor);
VO2ROD_CLASS_END()
