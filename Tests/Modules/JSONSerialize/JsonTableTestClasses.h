#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestClasses.h"

// The game's two table shapes and a plain class with constructor values, as compiled:
//   [Serializable] struct PictureRow { public string sceneName; public int levelId, chapter; public string musicId; }
//   [Serializable] class AllPictureData { public PictureRow[] data; }
//   [Serializable] struct TranslationRow { public string key, tc, sc, en, fr, de, ja, ko, ru, pt, it; }
//   [Serializable] struct AllTranslation { public TranslationRow[] data; }
//   [Serializable] class Settings { public int volume = 5; public string name = "default"; }
struct JsonTests_PictureRow
{
    ScriptingString* sceneName;
    int32_t levelId;
    int32_t chapter;
    ScriptingString* musicId;
};
struct JsonTests_AllPictureData
{
    ScriptingObject header;
    ScriptingArray* data;
};
#define VUZ_JSON_TRANSLATION_COLUMNS(X) X(key) X(tc) X(sc) X(en) X(fr) X(de) X(ja) X(ko) X(ru) X(pt) X(it)
struct JsonTests_TranslationRow
{
#define VUZ_JSON_COLUMN_MEMBER(name) ScriptingString* name;
    VUZ_JSON_TRANSLATION_COLUMNS(VUZ_JSON_COLUMN_MEMBER)
#undef VUZ_JSON_COLUMN_MEMBER
};
struct JsonTests_AllTranslation
{
    ScriptingArray* data;
};
struct JsonTests_Settings
{
    ScriptingObject header;
    int32_t volume;
    ScriptingString* name;
};

VO2ROD_DECLARE_CLASS(JsonTests_PictureRow);
VO2ROD_DECLARE_CLASS(JsonTests_AllPictureData);
VO2ROD_DECLARE_CLASS(JsonTests_TranslationRow);
VO2ROD_DECLARE_CLASS(JsonTests_AllTranslation);
VO2ROD_DECLARE_CLASS(JsonTests_Settings);

