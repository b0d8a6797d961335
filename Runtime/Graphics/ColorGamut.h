#pragma once
#include <cstdint>

enum ColorGamut : int32_t
{
    kColorGamutSRGB = 0,
    kColorGamutDisplayP3 = 3,
};

// The first gamut of the player settings' list that the device and the main screen can show; cached
// and recomputed at most once per render frame.
int32_t GetActiveColorGamut();
bool IsColorGamutUsable(int32_t gamut);
// Forgets the copied list and the cached answer (graphics re-initialisation, tests).
void ResetActiveColorGamut();

// Whether the main screen reports the P3 display gamut: the shell's query when it installed one,
// else the stored flag (false until set).
bool IsMainScreenDisplayGamutP3();
void SetMainScreenDisplayGamutP3(bool isP3);
// Null removes the query.
void SetMainScreenDisplayGamutQuery(bool (*query)());
