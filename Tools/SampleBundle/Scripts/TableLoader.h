#pragma once
#include "Tools/SampleBundle/Scripts/FrameCounter.h"

// PlayerSample.TableLoader: at its start reads its text field as the level table (one object whose
// "data" holds the rows) and logs how many rows it got.
//   [Serializable] struct PictureRow { public string sceneName; public int levelId, chapter; public string musicId; }
//   [Serializable] class AllPictureData { public PictureRow[] data; }
struct PlayerSample_PictureRow
{
    ScriptingString* sceneName;
    int32_t levelId;
    int32_t chapter;
    ScriptingString* musicId;
};
struct PlayerSample_AllPictureData
{
    ScriptingObject header;
    ScriptingArray* data;
};
struct PlayerSample_TableLoader
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* json;
};
VO2ROD_DECLARE_CLASS(PlayerSample_PictureRow);
VO2ROD_DECLARE_CLASS(PlayerSample_AllPictureData);
VO2ROD_DECLARE_CLASS(PlayerSample_TableLoader);

void TableLoader_Start(PlayerSample_TableLoader* self);
