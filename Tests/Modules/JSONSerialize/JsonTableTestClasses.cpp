/*
 * Registers the JSON test types with the scripting runtime through class definition macros, in the
 * image of the field transfer tests. Field names and types must match the structs of the header,
 * because the macros refer to their members by name. The translation columns come from one list
 * macro that also generates the struct, so both stay in step.
 */
#include "Tests/Modules/JSONSerialize/JsonTableTestClasses.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
constexpr uint32_t kSerializable = kTypeAttrPublic | kTypeAttrSerializable;

// Gives a new Settings object values that differ from zero and null, so fields left alone by a
// read can be told from cleared ones.
void Settings_ctor(JsonTests_Settings* self)
{
    self->volume = 5;
    self->name = scripting_string_new("default");
}
} // namespace

VO2ROD_VALUETYPE_BEGIN(JsonTests_PictureRow, VUZ_FIELD_TRANSFER_TEST_IMAGE, "JsonTests", "PictureRow", kSerializable)
VO2ROD_FIELD(sceneName, "System.String", kFieldAttrPublic);
VO2ROD_FIELD(levelId, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(chapter, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(musicId, "System.String", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(JsonTests_AllPictureData, VUZ_FIELD_TRANSFER_TEST_IMAGE, "JsonTests", "AllPictureData",
                   VO2ROD_DEF(System_Object), kSerializable)
VO2ROD_FIELD(data, "JsonTests.PictureRow[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(JsonTests_TranslationRow, VUZ_FIELD_TRANSFER_TEST_IMAGE, "JsonTests", "TranslationRow",
                       kSerializable)
#define VUZ_JSON_COLUMN_FIELD(name) VO2ROD_FIELD(name, "System.String", kFieldAttrPublic);
VUZ_JSON_TRANSLATION_COLUMNS(VUZ_JSON_COLUMN_FIELD)
#undef VUZ_JSON_COLUMN_FIELD
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(JsonTests_AllTranslation, VUZ_FIELD_TRANSFER_TEST_IMAGE, "JsonTests", "AllTranslation",
                       kSerializable)
VO2ROD_FIELD(data, "JsonTests.TranslationRow[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(JsonTests_Settings, VUZ_FIELD_TRANSFER_TEST_IMAGE, "JsonTests", "Settings", VO2ROD_DEF(System_Object),
                   kSerializable)
VO2ROD_FIELD(volume, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(name, "System.String", kFieldAttrPublic);
// Registered under the runtime's constructor name, with no parameters besides the object itself.
VO2ROD_METHOD(".ctor", Settings_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

