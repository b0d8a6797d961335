/*
 * Keeps the player's level progress in a list and copies it to the player preferences. The first
 * access loads the stored records, or builds them from the picture table and saves them when none
 * are stored. Queries read only the list, while SetLevelState changes the list and then writes
 * just the keys concerned. The highest cleared level, chapter count and language are not part of
 * the list and go through the preferences or their own classes. Writes run inside SavePreferences,
 * so a refused save is logged and play continues.
 */
#include "Game/ProgressStore.h"
#include <string>
#include "Game/AllPictureData.h"
#include "Game/Log.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/LazyInstance.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/PlayerPrefs.h"
#include "VuruzEngine/CoreModule/PlayerPrefsException.h"

const char* const kLanguagePreferenceKey = "Language";

namespace
{
// These texts name data already on players' devices; changing one makes the progress saved under
// it unreachable.
const char* const kRecordCountKey = "LevelCount";
const char* const kRecordIdPrefix = "LevelId";
const char* const kRecordLockPrefix = "LevelLock";
const char* const kRecordPendingPrefix = "LevelPending";
const char* const kHighestClearedKey = "HighestCleared";
// Used as long as no language has been stored.
const int32_t kDefaultLanguage = 3;
// The last level has no successor to unlock.
const int32_t kLastLevel = 53;

ScriptingString* Key(const char* key)
{
    return scripting_string_new(key);
}

ScriptingString* IndexKey(const char* prefix, int32_t index)
{
    // The number is the position in the list: prefix LevelLock with index 4 gives LevelLock4,
    // whichever level that record holds.
    return scripting_string_new((std::string(prefix) + std::to_string(index)).c_str());
}

int32_t ReadInt(ScriptingString* key, int32_t absent)
{
    return PlayerPrefs_GetInt(key, absent);
}

// The stored lock and pending values are the inverse of unlocked and cleared.
int32_t Inverted(bool value)
{
    return value ? 0 : 1;
}

int32_t FindRecord(ProgressStore* self, int32_t levelId)
{
    // With duplicate level numbers the first record wins, for queries and changes alike.
    for (int32_t i = 0; i < List_get_Count(self->records); ++i)
        if (List_get_Item(self->records, i).levelId == levelId)
            return i;
    return -1;
}
} // namespace

bool SavePreferences(const char* who, const std::string& what, const std::function<void()>& writes)
{
    // A refusal part way through skips the remaining writes of the same save, which is why related
    // writes are grouped in one function and give one log line.
    try
    {
        writes();
        return true;
    }
    catch (const ManagedException& thrown)
    {
        ScriptingObject* exception = thrown.GetException();
        // The class must match exactly; any other managed exception, even of a derived class, is
        // thrown on to the caller.
        if (scripting_object_get_class(exception) != VO2ROD_CLASS(VuruzEngine_PlayerPrefsException))
            throw;
        ScriptingString* message = reinterpret_cast<System_Exception*>(exception)->_message;
        LogErrorLine(std::string(who) + ": could not save " + what + " (" +
                     (message != nullptr ? scripting_string_to_utf8(message) : std::string()) + ")");
        return false;
    }
}

ProgressStore* ProgressStore_get_Instance()
{
    return LazyInstance(VO2ROD_STATICS(ProgressStore)->s_Instance, VO2ROD_CLASS(ProgressStore), &ProgressStore_Load);
}

void ProgressStore_Load(ProgressStore* self)
{
    self->records = List_New<LevelRecord>(0);
    int32_t count = ReadInt(Key(kRecordCountKey), 0);
    // A count of zero stands for a store without records, as on a first run or after Reset.
    if (count == 0)
    {
        ProgressStore_SeedFromTable(self);
        return;
    }
    // Records beyond the table's rows name no level the game can show; reading them would only
    // answer for ids the menus never ask about.
    const int32_t rows = AllPictureData_get_Count(AllPictureData_get_Instance());
    if (count > rows)
    {
        LogWarningLine("ProgressStore: " + std::to_string(count) + " stored records bounded to the table's " +
                       std::to_string(rows));
        // Only this run's count is cut; the stored count and the extra keys stay as they are.
        count = rows;
    }
    // Records are added in storage order, which keeps each list position equal to its key number.
    // SetLevelState relies on that when it writes single keys.
    for (int32_t i = 0; i < count; ++i)
    {
        LevelRecord record;
        record.levelId = ReadInt(IndexKey(kRecordIdPrefix, i), 0);
        // Zero means unlocked, and a missing key also reads as zero, so a save of the records has
        // to write the lock and pending keys for every index.
        record.unlocked = ReadInt(IndexKey(kRecordLockPrefix, i), 0) == 0;
        record.cleared = ReadInt(IndexKey(kRecordPendingPrefix, i), 0) == 0;
        List_Add(self->records, record);
    }
    ProgressStore_LoadLanguage(self);
    LogInfoLine("ProgressStore: loaded " + std::to_string(count) + " records");
}

void ProgressStore_SeedFromTable(ProgressStore* self)
{
    ManagedList<PictureRow>* rows = AllPictureData_get_Rows(AllPictureData_get_Instance());
    // Every level starts locked and not cleared, the first one included. The table's row order
    // becomes the storage order and so decides which level follows which.
    for (int32_t i = 0; i < List_get_Count(rows); ++i)
        List_Add(self->records, LevelRecord{List_get_Item(rows, i).levelId, false, false});
    const std::string line = "ProgressStore: seeded " + std::to_string(List_get_Count(self->records)) + " records";
    LogInfoLine(line);
    LogInfoLine(line);
    // Saving at once stores a nonzero count, so the next start loads these records instead of
    // seeding again.
    ProgressStore_Save(self);
}

void ProgressStore_Save(ProgressStore* self)
{
    const int32_t count = List_get_Count(self->records);
    // An empty list is not written, so a stored count is never replaced by zero here.
    if (count == 0)
    {
        LogErrorLine("ProgressStore: no records to save");
        return;
    }
    SavePreferences("ProgressStore", "the records",
                    [&]
                    {
                        PlayerPrefs_SetInt(Key(kRecordCountKey), count);
                        for (int32_t i = 0; i < count; ++i)
                        {
                            const LevelRecord record = List_get_Item(self->records, i);
                            PlayerPrefs_SetInt(IndexKey(kRecordIdPrefix, i), record.levelId);
                            PlayerPrefs_SetInt(IndexKey(kRecordLockPrefix, i), Inverted(record.unlocked));
                            PlayerPrefs_SetInt(IndexKey(kRecordPendingPrefix, i), Inverted(record.cleared));
                        }
                    });
    PlayerPrefs_Save();
}

bool ProgressStore_IsLevelUnlocked(ProgressStore* self, int32_t levelId)
{
    const int32_t index = FindRecord(self, levelId);
    // The index test comes first, because -1 for an unknown level must not reach the list.
    return index >= 0 && List_get_Item(self->records, index).unlocked;
}

bool ProgressStore_IsLevelCleared(ProgressStore* self, int32_t levelId)
{
    const int32_t index = FindRecord(self, levelId);
    return index >= 0 && List_get_Item(self->records, index).cleared;
}

// Example: level 5 at position 4 is set cleared with true. Position 5 becomes unlocked, LevelLock5
// and LevelPending4 are written as 0, and the highest cleared level becomes 5 if it was lower.
void ProgressStore_SetLevelState(ProgressStore* self, int32_t levelId, bool value, int32_t field)
{
    const int32_t index = FindRecord(self, levelId);
    if (index < 0)
        return;
    // The records change first: this run goes on from them even when the store refuses the save.
    LevelRecord record = List_get_Item(self->records, index);
    // Stays -1 unless a following record is changed, which tells the write step below whether
    // there is a second lock key to store.
    int32_t unlockedNext = -1;
    if (field == kLevelFieldUnlocked)
        record.unlocked = value;
    else if (field == kLevelFieldCleared)
    {
        // The last record of a shorter table has no successor either; its own values still go out.
        const int32_t next = index + 1;
        // The successor is the next list position, not the next level number, so both the level
        // number and the end of the list are checked.
        if (levelId != kLastLevel && next < List_get_Count(self->records))
        {
            LevelRecord following = List_get_Item(self->records, next);
            // The successor's lock follows the given value, so setting cleared to false locks it
            // again.
            following.unlocked = value;
            List_set_Item(self->records, next, following);
            unlockedNext = next;
        }
        record.cleared = value;
    }
    // The record was changed as a local copy; without this write back the list would keep the old
    // state.
    List_set_Item(self->records, index, record);
    SavePreferences("ProgressStore", "level " + std::to_string(levelId),
                    [&]
                    {
                        if (field == kLevelFieldUnlocked)
                            PlayerPrefs_SetInt(IndexKey(kRecordLockPrefix, index), Inverted(value));
                        if (field != kLevelFieldCleared)
                            return;
                        if (unlockedNext >= 0)
                            PlayerPrefs_SetInt(IndexKey(kRecordLockPrefix, unlockedNext), Inverted(value));
                        PlayerPrefs_SetInt(IndexKey(kRecordPendingPrefix, index), Inverted(value));
                        // The stored number only rises: with 7 stored, clearing level 5 leaves 7
                        // and clearing level 8 makes it 8.
                        if (ProgressStore_get_HighestClearedLevel(self) < levelId)
                            PlayerPrefs_SetInt(Key(kHighestClearedKey), levelId);
                    });
    PlayerPrefs_Save();
}

void ProgressStore_IncrementChapterCount(ProgressStore*)
{
    // Computed outside the guarded write, so the log line at the end can name the count even when
    // the store refuses it.
    const int32_t count = GameFlags_get_StoredChapterCount() + 1;
    SavePreferences("ProgressStore", "the chapter count",
                    [&] { PlayerPrefs_SetInt(Key(kGameChapterCountKey), count); });
    PlayerPrefs_Save();
    LogInfoLine("ProgressStore: chapter count " + std::to_string(count));
}

void ProgressStore_Reset(ProgressStore* self)
{
    // This reaches beyond the records: the language, the chapter count and the flag of PrefsToggle
    // are erased too.
    PlayerPrefs_DeleteAll();
    // From here on the level queries answer false and SetLevelState finds no record. The next
    // start reads a count of zero and seeds the list anew.
    List_Clear(self->records);
    LogWarningLine("ProgressStore: every preference erased");
}

// Saved at once: the language is chosen at start, and a run may end before any other save.
void ProgressStore_SaveLanguage(ProgressStore*)
{
    // The value comes from the translation table, so a new language must be set there before this
    // call.
    const int32_t language = TranslationTable_GetLanguage(TranslationTable_get_Instance());
    SavePreferences("ProgressStore", "the language",
                    [&] { PlayerPrefs_SetInt(Key(kLanguagePreferenceKey), language); });
    PlayerPrefs_Save();
}

void ProgressStore_LoadLanguage(ProgressStore*)
{
    TranslationTable_SetLanguage(TranslationTable_get_Instance(),
                                 ReadInt(Key(kLanguagePreferenceKey), kDefaultLanguage));
}

void ProgressStore_LogReady(ProgressStore*)
{
    LogInfoLine("ProgressStore ready");
}

int32_t ProgressStore_get_HighestClearedLevel(ProgressStore*)
{
    // Read from the preferences on each call; 0 means that no cleared level has been stored.
    return ReadInt(Key(kHighestClearedKey), 0);
}

VO2ROD_CLASS_BEGIN(ProgressStore, VUZ_GAME_IMAGE, "", "ProgressStore", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    (void)ListRecords<LevelRecord>::ListClass();
    VO2ROD_FIELD(records, "System.Collections.Generic.List`1<LevelRecord>", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(ProgressStore_StaticFields, s_Instance, "ProgressStore", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("get_Instance", ProgressStore_get_Instance, "ProgressStore", "",
                  api | kMethodAttrStatic | kMethodAttrSpecialName);
    // Load, SeedFromTable and Save are private to scripts; the first access to the instance runs
    // them as needed.
    VO2ROD_METHOD("Load", ProgressStore_Load, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SeedFromTable", ProgressStore_SeedFromTable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Save", ProgressStore_Save, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("IsLevelUnlocked", ProgressStore_IsLevelUnlocked, "System.Boolean", "System.Int32", api);
    VO2ROD_METHOD("IsLevelCleared", ProgressStore_IsLevelCleared, "System.Boolean", "System.Int32", api);
    // The parameter list leaves out self and must keep the order of the function: level, value,
    // field.
    VO2ROD_METHOD("SetLevelState", ProgressStore_SetLevelState, "System.Void",
                  "System.Int32,System.Boolean,System.Int32", api);
    VO2ROD_METHOD("IncrementChapterCount", ProgressStore_IncrementChapterCount, "System.Void", "", api);
    VO2ROD_METHOD("Reset", ProgressStore_Reset, "System.Void", "", api);
    VO2ROD_METHOD("SaveLanguage", ProgressStore_SaveLanguage, "System.Void", "", api);
    VO2ROD_METHOD("LoadLanguage", ProgressStore_LoadLanguage, "System.Void", "", api);
    VO2ROD_METHOD("LogReady", ProgressStore_LogReady, "System.Void", "", api);
    VO2ROD_METHOD("get_HighestClearedLevel", ProgressStore_get_HighestClearedLevel, "System.Int32", "",
                  api | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
