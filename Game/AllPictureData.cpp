/*
 * Holds the level table read from a JSON resource and answers queries by level, chapter and scene.
 * LazyInstance receives AllPictureData_Load to fill the shared instance, and the queries then walk
 * the rows one by one, with no index to keep in step. Row order carries meaning: it decides the
 * first and last level of a chapter and each level's position. A failed query gives 0 or the empty
 * string, so 0 cannot serve as a level or chapter number. The class block at the end registers the
 * functions for managed callers.
 */
#include "Game/AllPictureData.h"
#include <string>
#include "Game/Log.h"
#include "Game/GameImage.h"
#include "Game/LazyInstance.h"
#include "Game/ProgressStore.h"
#include "Game/TableResourceText.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/JSONSerializeModule/JsonUtility.h"

const char* const kPictureTableResourcePath = "Tables/AllPictureData";

// The reader's shape of the table: one member "data" with the rows.
struct PictureTableJson
{
    // May be null, which AllPictureData_Load counts as zero rows.
    ScriptingArray* data;
};
VO2ROD_DECLARE_CLASS(PictureTableJson);
VO2ROD_MANAGED_TYPE(PictureTableJson, "PictureTableJson", PictureTableJson);

namespace
{
int32_t RowCount(AllPictureData* self)
{
    return List_get_Count(self->rows);
}

PictureRow RowAt(AllPictureData* self, int32_t index)
{
    return List_get_Item(self->rows, index);
}

// Index of the first row with the level, or -1.
int32_t FindLevel(AllPictureData* self, int32_t levelId)
{
    for (int32_t i = 0; i < RowCount(self); ++i)
        if (RowAt(self, i).levelId == levelId)
            return i;
    return -1;
}

std::string Number(int32_t value)
{
    return std::to_string(value);
}
} // namespace

AllPictureData* AllPictureData_get_Instance()
{
    return LazyInstance(VO2ROD_STATICS(AllPictureData)->s_Instance, VO2ROD_CLASS(AllPictureData), &AllPictureData_Load);
}

void AllPictureData_Load(AllPictureData* self)
{
    // In place before the parse: a damaged text throws out of it, and the instance stays in use.
    ManagedList<PictureRow>* rows = List_New<PictureRow>(0);
    self->rows = rows;
    VuruzEngine_Object* asset = nullptr;
    ScriptingString* json = LoadTableResourceText(kPictureTableResourcePath, "AllPictureData", &asset);
    // Without the text the list stays empty, and queries answer as they do for an unknown level or
    // chapter.
    if (json != nullptr)
    {
        PictureTableJson table = {};
        try
        {
            table = JsonUtility_FromJson<PictureTableJson>(json);
        }
        catch (...)
        {
            // The asset tells the report which file held the text. The exception then goes on to
            // the caller, with no row added yet.
            ReportDamagedTableText(asset);
            throw;
        }
        const int32_t count = table.data != nullptr ? scripting_array_length32(table.data) : 0;
        // Rows are added in the order of the JSON array, which the first, last and position
        // queries rely on.
        for (int32_t i = 0; i < count; ++i)
            List_Add(rows,
                     *static_cast<PictureRow*>(scripting_array_element_address(table.data, sizeof(PictureRow), i)));
    }
}

int32_t AllPictureData_get_Count(AllPictureData* self)
{
    return RowCount(self);
}

// Hands out the list itself, not a copy, so a caller that changes it changes the result of later
// queries.
ManagedList<PictureRow>* AllPictureData_get_Rows(AllPictureData* self)
{
    return self->rows;
}

// An unknown level gives the empty string and logs nothing, unlike the chapter queries.
ScriptingString* AllPictureData_SceneNameOf(AllPictureData* self, int32_t levelId)
{
    const int32_t index = FindLevel(self, levelId);
    return index < 0 ? StringEmpty() : RowAt(self, index).sceneName;
}

ScriptingString* AllPictureData_MusicOf(AllPictureData* self, int32_t levelId)
{
    const int32_t index = FindLevel(self, levelId);
    return index < 0 ? StringEmpty() : RowAt(self, index).musicId;
}

// The outputs are zeroed first, so an unknown scene leaves all three at 0 without a log line. An
// index of 0 is also the first position of a chapter, so levelId is the output to check. If
// several rows share the scene, the first one is used.
void AllPictureData_FindByScene(AllPictureData* self, ScriptingString* sceneName, int32_t* levelId, int32_t* chapter,
                                int32_t* indexInChapter)
{
    *levelId = 0;
    *chapter = 0;
    *indexInChapter = 0;
    for (int32_t i = 0; i < RowCount(self); ++i)
    {
        const PictureRow row = RowAt(self, i);
        // The comparison is ordinal, so "Level1" and "level1" are different scenes.
        if (String_CompareOrdinal(row.sceneName, sceneName) != 0)
            continue;
        *levelId = row.levelId;
        *chapter = row.chapter;
        *indexInChapter = AllPictureData_IndexInChapter(self, row.levelId);
        return;
    }
}

// Gives the zero-based position among the rows of the same chapter, which need not be adjacent.
// With level/chapter rows 11/1, 21/2, 12/1, level 12 is in chapter 1: the first row moves the
// position to 1, the second is skipped, and the third returns 1.
int32_t AllPictureData_IndexInChapter(AllPictureData* self, int32_t levelId)
{
    const int32_t found = FindLevel(self, levelId);
    const int32_t chapter = found < 0 ? 0 : RowAt(self, found).chapter;
    // Covers both an unknown level and a row whose chapter is 0. The result 0 is also a valid
    // position, so only the log tells them apart.
    if (chapter == 0)
    {
        LogErrorLine("AllPictureData: level " + Number(levelId) + " has no chapter");
        return 0;
    }
    int32_t position = 0;
    bool any = false;
    for (int32_t i = 0; i < RowCount(self); ++i)
    {
        const PictureRow row = RowAt(self, i);
        if (row.chapter != chapter)
            continue;
        any = true;
        if (row.levelId == levelId)
            return position;
        ++position;
    }
    LogErrorLine(any ? "AllPictureData: level " + Number(levelId) + " is not in its chapter"
                     : "AllPictureData: chapter " + Number(chapter) + " has no levels");
    return 0;
}

// Counts rows, not distinct levels: a level listed twice in the chapter adds two.
int32_t AllPictureData_LevelCountOfChapter(AllPictureData* self, int32_t chapter)
{
    int32_t count = 0;
    for (int32_t i = 0; i < RowCount(self); ++i)
        if (RowAt(self, i).chapter == chapter)
            ++count;
    if (count == 0)
        LogErrorLine("AllPictureData: chapter " + Number(chapter) + " has no levels");
    return count;
}

// First means first in the table, not the lowest number: if chapter 1 lists 12 before 11, the
// result is 12.
int32_t AllPictureData_FirstLevelOfChapter(AllPictureData* self, int32_t chapter)
{
    for (int32_t i = 0; i < RowCount(self); ++i)
        if (RowAt(self, i).chapter == chapter)
            return RowAt(self, i).levelId;
    LogErrorLine("AllPictureData: first level of chapter " + Number(chapter) + " not found");
    return 0;
}

int32_t AllPictureData_LastLevelOfChapter(AllPictureData* self, int32_t chapter)
{
    // Walking backwards lets the first match end the search. With an empty table i starts at -1
    // and the loop does not run.
    for (int32_t i = RowCount(self) - 1; i >= 0; --i)
        if (RowAt(self, i).chapter == chapter)
            return RowAt(self, i).levelId;
    LogErrorLine("AllPictureData: last level of chapter " + Number(chapter) + " not found");
    return 0;
}

int32_t AllPictureData_LastClearedLevelOfChapter(AllPictureData* self, int32_t chapter)
{
    ProgressStore* store = ProgressStore_get_Instance();
    int32_t last = 0;
    // The walk does not stop at an uncleared level, so gaps are allowed: with 11, 12 and 13 in the
    // chapter and only 11 and 13 cleared, the result is 13.
    for (int32_t i = 0; i < RowCount(self); ++i)
    {
        const PictureRow row = RowAt(self, i);
        if (row.chapter == chapter && ProgressStore_IsLevelCleared(store, row.levelId))
            last = row.levelId;
    }
    // A chapter with nothing cleared and a chapter with no rows both end here, with a warning and
    // 0.
    if (last == 0)
        LogWarningLine("AllPictureData: nothing cleared in chapter " + Number(chapter));
    return last;
}

void AllPictureData_LogReady(AllPictureData*)
{
    LogInfoLine("AllPictureData ready");
}

VO2ROD_VALUETYPE_BEGIN(PictureTableJson, VUZ_GAME_IMAGE, "", "PictureTableJson",
                       kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(data, "PictureRow[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(AllPictureData, VUZ_GAME_IMAGE, "", "AllPictureData", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    (void)ListRecords<PictureRow>::ListClass();
    VO2ROD_FIELD(rows, "System.Collections.Generic.List`1<PictureRow>", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(AllPictureData_StaticFields, s_Instance, "AllPictureData",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t api = kMethodAttrPublic;
    // Names and type strings are plain text that the compiler does not compare with the C++
    // signatures, so a changed parameter or result type must be changed here too.
    VO2ROD_METHOD("get_Instance", AllPictureData_get_Instance, "AllPictureData", "",
                  api | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Load", AllPictureData_Load, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("get_Count", AllPictureData_get_Count, "System.Int32", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Rows", AllPictureData_get_Rows, "System.Collections.Generic.List`1<PictureRow>", "",
                  api | kMethodAttrSpecialName);
    VO2ROD_METHOD("SceneNameOf", AllPictureData_SceneNameOf, "System.String", "System.Int32", api);
    VO2ROD_METHOD("MusicOf", AllPictureData_MusicOf, "System.String", "System.Int32", api);
    // The & marks an argument passed by reference, matching the three output pointers.
    VO2ROD_METHOD("FindByScene", AllPictureData_FindByScene, "System.Void",
                  "System.String,System.Int32&,System.Int32&,System.Int32&", api);
    VO2ROD_METHOD("IndexInChapter", AllPictureData_IndexInChapter, "System.Int32", "System.Int32", api);
    VO2ROD_METHOD("LevelCountOfChapter", AllPictureData_LevelCountOfChapter, "System.Int32", "System.Int32", api);
    VO2ROD_METHOD("FirstLevelOfChapter", AllPictureData_FirstLevelOfChapter, "System.Int32", "System.Int32", api);
    VO2ROD_METHOD("LastLevelOfChapter", AllPictureData_LastLevelOfChapter, "System.Int32", "System.Int32", api);
    VO2ROD_METHOD("LastClearedLevelOfChapter", AllPictureData_LastClearedLevelOfChapter, "System.Int32",
                  "System.Int32", api);
    VO2ROD_METHOD("LogReady", AllPictureData_LogReady, "System.Void", "", api);
VO2ROD_CLASS_END()
