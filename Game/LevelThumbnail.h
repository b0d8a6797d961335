#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_UI_Image;
struct VuruzEngine_UI_Text;

// LevelThumbnail: a picture button for one level, its preview with title and subtitle; a tap starts
// the level's card. The scene's wiring hands it the level number.
struct Game_LevelThumbnail
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_UI_Image* preview;
    VuruzEngine_UI_Text* titleLabel;
    VuruzEngine_UI_Text* subtitleLabel;
    int32_t levelId;
    ScriptingString* sceneName;
};
VO2ROD_DECLARE_CLASS(Game_LevelThumbnail);
VO2ROD_MANAGED_TYPE(Game_LevelThumbnail*, "LevelThumbnail", Game_LevelThumbnail);

// The resource folder of the preview pictures, each named as the tiles' number sprites are.
extern const char* const kThumbnailPathPrefix;

void LevelThumbnail_Fill(Game_LevelThumbnail* self, int32_t levelId);
void LevelThumbnail_OnTap(Game_LevelThumbnail* self);
