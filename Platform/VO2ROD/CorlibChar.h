#pragma once
#include <cstdint>

// System.Char's class tests and simple case mappings of one UTF-16 unit, culture-invariant, over ICU's
// general categories and simple case maps. A surrogate is neither letter nor digit and maps to itself.
bool Char_IsLetter(uint16_t c);
bool Char_IsUpper(uint16_t c);
bool Char_IsLower(uint16_t c);
// Decimal digits of any script.
bool Char_IsDigit(uint16_t c);
bool Char_IsLetterOrDigit(uint16_t c);
// The space, line and paragraph separators, U+0009 to U+000D and U+0085.
bool Char_IsWhiteSpace(uint16_t c);
// Space, line and paragraph separators only.
bool Char_IsSeparator(uint16_t c);
// Connector, dash, open, close, initial, final and other punctuation.
bool Char_IsPunctuation(uint16_t c);
bool Char_IsControl(uint16_t c);
uint16_t Char_ToUpper(uint16_t c);
uint16_t Char_ToLower(uint16_t c);
