#pragma once
#include <cstdint>
#include "Game/PictureRow.h"
#include "Platform/VO2ROD/CorlibList.h"

// AllPictureData: the level table, read once from its text resource and never changed. Every query
// scans the rows from the front; none of them fails loudly.
struct AllPictureData
{
    ScriptingObject header;
    ManagedList<PictureRow>* rows;
};
struct AllPictureData_StaticFields
{
    AllPictureData* s_Instance;
};
VO2ROD_DECLARE_CLASS(AllPictureData);

// The resource path of the table's text.
extern const char* const kPictureTableResourcePath;

// Made and loaded on the first call.
AllPictureData* AllPictureData_get_Instance();
void AllPictureData_Load(AllPictureData* self);
int32_t AllPictureData_get_Count(AllPictureData* self);
ManagedList<PictureRow>* AllPictureData_get_Rows(AllPictureData* self);
// Empty when no row has the level.
ScriptingString* AllPictureData_SceneNameOf(AllPictureData* self, int32_t levelId);
ScriptingString* AllPictureData_MusicOf(AllPictureData* self, int32_t levelId);
// All three stay 0 when no row holds the scene.
void AllPictureData_FindByScene(AllPictureData* self, ScriptingString* sceneName, int32_t* levelId, int32_t* chapter,
                                int32_t* indexInChapter);
// These answer 0 with an error line when nothing matches.
int32_t AllPictureData_IndexInChapter(AllPictureData* self, int32_t levelId);
int32_t AllPictureData_LevelCountOfChapter(AllPictureData* self, int32_t chapter);
int32_t AllPictureData_FirstLevelOfChapter(AllPictureData* self, int32_t chapter);
int32_t AllPictureData_LastLevelOfChapter(AllPictureData* self, int32_t chapter);
// 0 with a warning line when nothing of the chapter is cleared.
int32_t AllPictureData_LastClearedLevelOfChapter(AllPictureData* self, int32_t chapter);
void AllPictureData_LogReady(AllPictureData* self);
