/*
 * Parses a JSON text into a managed table object and logs the number of its rows. The row, table
 * and loader classes are all registered here, because the JSON reader fills objects by their
 * registered fields.
 */
#include "Tools/SampleBundle/Scripts/TableLoader.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/JSONSerializeModule/JsonUtility.h"

// Ties the C++ pointer type to its managed class, so that it can be the type argument of FromJson
// in Start.
VO2ROD_MANAGED_TYPE(PlayerSample_AllPictureData*, "PlayerSample.AllPictureData", PlayerSample_AllPictureData);

void TableLoader_Start(PlayerSample_TableLoader* self)
{
    // A text the reader refuses throws out of here; the engine logs the exception.
    PlayerSample_AllPictureData* table = JsonUtility_FromJson<PlayerSample_AllPictureData*>(self->json);
    // No table, or a table without its array, counts as 0 rows. A text with two entries under
    // "data" logs "TableLoader: rows 2".
    int32_t rows = table != nullptr && table->data != nullptr ? scripting_array_length32(table->data) : 0;
    Debug_Log(reinterpret_cast<ScriptingObject*>(String_ConcatObjects(reinterpret_cast<ScriptingObject*>(scripting_string_new("TableLoader: rows ")),
                                   scripting_value_box(VO2ROD_CLASS(System_Int32), &rows))));
}

constexpr uint32_t kSerializable = kTypeAttrPublic | kTypeAttrSerializable;

// A value type: the rows lie directly in the array, which is why the struct has no object header.
VO2ROD_VALUETYPE_BEGIN(PlayerSample_PictureRow, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "PictureRow", kSerializable)
VO2ROD_FIELD(sceneName, "System.String", kFieldAttrPublic);
VO2ROD_FIELD(levelId, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(chapter, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(musicId, "System.String", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(PlayerSample_AllPictureData, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "AllPictureData",
                   VO2ROD_DEF(System_Object), kSerializable)
VO2ROD_FIELD(data, "PlayerSample.PictureRow[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(PlayerSample_TableLoader, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "TableLoader",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(json, "System.String", kFieldAttrPublic);
VO2ROD_METHOD("Start", TableLoader_Start, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
