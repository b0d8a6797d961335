#pragma once
#include <cstdint>
#include "Game/TranslationRow.h"
#include "Platform/VO2ROD/CorlibList.h"

// TranslationTable: every text the player reads, by key or by row number, in the current column.
// Read once from its text resource; the column is chosen from the device language on a first run
// and afterwards comes from the progress store.
struct TranslationTable
{
    ScriptingObject header;
    int32_t language;
    ManagedList<TranslationRow>* rows;
};
struct TranslationTable_StaticFields
{
    TranslationTable* s_Instance;
};
VO2ROD_DECLARE_CLASS(TranslationTable);

extern const char* const kTranslationTableResourcePath;
// What a row number without text answers.
extern const char* const kTranslationPlaceholder;

TranslationTable* TranslationTable_get_Instance();
void TranslationTable_Load(TranslationTable* self);
ManagedList<TranslationRow>* TranslationTable_ParseRows(ScriptingString* json);
int32_t TranslationTable_GetLanguage(TranslationTable* self);
void TranslationTable_SetLanguage(TranslationTable* self, int32_t language);
void TranslationTable_Initialize(TranslationTable* self);
void TranslationTable_SelectLanguage(TranslationTable* self);
// The parts of the first row with the key, or null when none is left; split cuts at "#" and line
// breaks. "@" becomes a line break in every part.
ScriptingArray* TranslationTable_GetText(TranslationTable* self, ScriptingString* key, bool split);
// The raw text of the row (from 0) in the current column; empty for a column outside 0 to 9.
ScriptingString* TranslationTable_GetCell(TranslationTable* self, int32_t index);
// Parts 0 and 1 of row n (decimal text, from 1); the placeholder for what is missing, and for both
// when no row has that number.
void TranslationTable_GetTextPair(TranslationTable* self, ScriptingString* number, ScriptingString** first,
                              ScriptingString** second);
ScriptingString* TranslationTable_GetRowText(TranslationTable* self, ScriptingString* number);
