#pragma once
#include <cstdint>

// System.Char's class tests and simple case mappings of one UTF-16 unit, culture-invariant, from the
// Unicode tables generated into CorlibCharTables.inc. A surrogate is neither letter nor digit and maps
// to itself.
bool Char_IsLetter(uint16_t c);
bool Char_IsUpper(uint16_t c);
bool Char_IsLower(uint16_t c);
// Decimal digits of any script.
bool Char_IsDigit(uint16_t c);
bool Char_IsLetterOrDigit(uint16_t c);
uint16_t Char_ToUpper(uint16_t c);
uint16_t Char_ToLower(uint16_t c);
