#pragma once
#include <cstdint>

// System.Char's letter tests and case mappings for the current culture. The runtime knows the Latin
// (Basic, Latin-1, Extended-A), Greek and Cyrillic letters; other units are no letters and map to
// themselves.
bool Char_IsLetter(uint16_t c);
bool Char_IsUpper(uint16_t c);
bool Char_IsLower(uint16_t c);
uint16_t Char_ToUpper(uint16_t c);
uint16_t Char_ToLower(uint16_t c);
