/*
 * Turns the hardware model text into a generation number and derives the other facts from that
 * number alone. The functions that take a model or a generation are pure lookups; the Shell
 * functions feed them this device's model and keep the generation and the density in atomics.
 * Threads racing on the first call compute the same number from the same model text, so relaxed
 * order is enough. A new generation number needs an entry in the model lookup and one in the
 * density lists.
 */
#include "PlatformDependent/iPhonePlayer/DeviceGeneration.h"
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include "Platform/Device/SystemInformation.h"

namespace
{
bool HasPrefix(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The number after the comma of a model text whose family prefix ("iPad4,") has been matched.
int ModelNumber(const char* model, const char* prefix)
{
    // The caller must have matched the prefix first, as its whole length is skipped unchecked.
    // atoi gives 0 when no digit follows.
    return std::atoi(model + std::strlen(prefix));
}

struct PrefixGeneration
{
    const char* prefix;
    int32_t generation;
};

// Phones after the iPhone5 family whose generation the prefix alone decides, in the order they are
// tried: "iPhone10,1" must be tried before a shorter prefix could take it.
const PrefixGeneration kLaterIPhoneModels[] = {
    {"iPhone6,", 18},   {"iPhone7,2", 21},  {"iPhone7,1", 22},  {"iPhone8,1", 25},  {"iPhone8,2", 26},
    {"iPhone8,4", 29},  {"iPhone9,1", 31},  {"iPhone9,3", 31},  {"iPhone9,2", 32},  {"iPhone9,4", 32},
    {"iPhone10,1", 37}, {"iPhone10,4", 37}, {"iPhone10,2", 38}, {"iPhone10,5", 38}, {"iPhone10,3", 39},
    {"iPhone10,6", 39}, {"iPhone11,8", 42}, {"iPhone11,2", 40}, {"iPhone11,4", 41}, {"iPhone11,6", 41},
};

// Each prefix ends in its comma, so "iPad2," cannot take a model with a longer family number.
// Within a known family, a number outside the tested cases falls to the last value: "iPad4,5"
// gives 20, "iPad4,7" gives 23. A result of 0 means no known family and sends the caller on to the
// general names.
int32_t IPadGeneration(const char* model)
{
    if (HasPrefix(model, "iPad2,"))
        return ModelNumber(model, "iPad2,") < 5 ? 10 : 15;
    if (HasPrefix(model, "iPad3,"))
        return ModelNumber(model, "iPad3,") < 4 ? 12 : 16;
    if (HasPrefix(model, "iPad4,"))
    {
        const int n = ModelNumber(model, "iPad4,");
        return n < 4 ? 19 : (n <= 6 ? 20 : 23);
    }
    if (HasPrefix(model, "iPad5,"))
    {
        const int n = ModelNumber(model, "iPad5,");
        return n == 1 || n == 2 ? 28 : 24;
    }
    if (HasPrefix(model, "iPad6,"))
    {
        const int n = ModelNumber(model, "iPad6,");
        return n == 7 || n == 8 ? 27 : (n == 3 || n == 4 ? 30 : 34);
    }
    if (HasPrefix(model, "iPad7,"))
    {
        const int n = ModelNumber(model, "iPad7,");
        return n == 1 || n == 2 ? 35 : 36;
    }
    if (HasPrefix(model, "iPad8,"))
    {
        const int n = ModelNumber(model, "iPad8,");
        return n >= 1 && n <= 4 ? 43 : 44;
    }
    return 0;
}

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    for (int32_t v : values)
        if (v == value)
            return true;
    return false;
}

// 0 until computed; a model without a known generation computes 0 again, which is cheap.
std::atomic<int32_t> s_Generation{0};
// Below 0 until computed.
std::atomic<float> s_DPI{-1.0f};
} // namespace

int32_t DeviceGenerationFromModel(const char* model)
{
    if (model == nullptr)
        return kDeviceGenerationUnknown;
    if (std::strcmp(model, "iPhone2,1") == 0)
        return 3;
    if (HasPrefix(model, "iPhone3,"))
        return 8;
    if (HasPrefix(model, "iPhone4,"))
        return 11;
    if (HasPrefix(model, "iPhone5,"))
        return ModelNumber(model, "iPhone5,") < 3 ? 13 : 17;
    for (const PrefixGeneration& entry : kLaterIPhoneModels)
        if (HasPrefix(model, entry.prefix))
            return entry.generation;
    if (std::strcmp(model, "iPod4,1") == 0)
        return 9;
    if (HasPrefix(model, "iPod5,"))
        return 14;
    if (HasPrefix(model, "iPod7,"))
        return 33;
    const int32_t iPad = IPadGeneration(model);
    if (iPad != 0)
        return iPad;
    // The bare family names must stay last, since tried earlier they would take the listed models
    // too. "iPhone12,1" matches nothing above and gives 10001 here.
    if (HasPrefix(model, "iPhone"))
        return kDeviceGenerationUnknownIPhone;
    if (HasPrefix(model, "iPad"))
        return kDeviceGenerationUnknownIPad;
    if (HasPrefix(model, "iPod"))
        return kDeviceGenerationUnknownIPod;
    return kDeviceGenerationUnknown;
}

float DeviceDPIFromGeneration(int32_t generation)
{
    if (IsOneOf(generation, {3, 15}))
        return 163.0f;
    if (generation == 10)
        return 132.0f;
    if (IsOneOf(generation, {12, 16, 19, 24, 27, 30, 34, 35, 36, 43, 44, kDeviceGenerationUnknownIPad}))
        return 264.0f;
    // The general family numbers stand in these lists as well, so a model missing from the tables
    // still gets a density: "iPhone12,1" has generation 10001 and gives 326.
    if (IsOneOf(generation, {8, 9, 11, 13, 14, 17, 18, 20, 21, 23, 25, 28, 29, 31, 33, 37, 42,
                             kDeviceGenerationUnknownIPhone, kDeviceGenerationUnknownIPod}))
        return 326.0f;
    if (IsOneOf(generation, {22, 26, 32, 38}))
        return 401.0f;
    if (IsOneOf(generation, {39, 40, 41}))
        return 458.0f;
    return 0.0f;
}

// 30 is 2 + 4 + 8 + 16, the bits 1 to 4; 26 is the same without the 4.
int32_t AllowedOrientationMaskFromGeneration(int32_t generation)
{
    // The first notched phone leaves out portrait upside down (1 << 2).
    return generation == 39 ? 26 : 30;
}

bool GenerationHasForceTouch(int32_t generation)
{
    return IsOneOf(generation, {27, 32, 35, 36});
}

int32_t ShellDeviceGeneration()
{
    int32_t generation = s_Generation.load(std::memory_order_relaxed);
    if (generation != 0)
        return generation;
    core::string model;
    // Nothing is stored here, so a model that cannot be read now is asked for again on the next
    // call.
    if (!ShellDeviceModel(model))
        return kDeviceGenerationUnknown;
    generation = DeviceGenerationFromModel(model.c_str());
    s_Generation.store(generation, std::memory_order_relaxed);
    return generation;
}

float ShellDeviceDPI()
{
    float dpi = s_DPI.load(std::memory_order_relaxed);
    // 0 is a result worth keeping, for a generation without a density, hence the negative start
    // value and the test for 0 or more.
    if (dpi >= 0.0f)
        return dpi;
    dpi = DeviceDPIFromGeneration(ShellDeviceGeneration());
    s_DPI.store(dpi, std::memory_order_relaxed);
    return dpi;
}

int32_t ShellAllowedOrientationMask()
{
    return AllowedOrientationMaskFromGeneration(ShellDeviceGeneration());
}

bool ShellHasForceTouchModel()
{
    return GenerationHasForceTouch(ShellDeviceGeneration());
}

void ForgetShellDeviceGenerationForTests()
{
    // Both go back together: the density is derived from the generation, and a kept one would hide
    // the new answer.
    s_Generation.store(0, std::memory_order_relaxed);
    s_DPI.store(-1.0f, std::memory_order_relaxed);
}
