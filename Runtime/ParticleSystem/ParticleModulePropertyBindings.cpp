/*
 * Lets animation read and write module settings as plain floats through a table of rows. The
 * constructor finds the rows of one module and splits each into its parts, RegisterProperties
 * publishes a hashed name with an index for every part, and GetFloatValue and SetFloatValue take
 * that index back to row and part. The row's field function then finds the setting inside the
 * given system, so the bindings hold no state of any system. Main settings have no field function
 * and go through the system's own getters and setters.
 */
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstring>
#include <string>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemPropertyBinding.h"

// The shape tells both what type lies behind the field pointer and how a float is converted to it.
// A new shape needs its case in the getter and the setter, and in PartCount and PartText if it has
// more than one part. The last three shapes are the main settings.
enum ParticlePropertyShape : uint8_t
{
    kPropertyBool,
    kPropertyBoolNonZero,
    kPropertyBoolAsFloat,
    kPropertyPair,
    kPropertyFloat,
    kPropertyInt,
    kPropertyCurve,
    kPropertyGradient,
    kPropertyMulti,
    kPropertyEnabled,
    kPropertyLooping,
    kPropertySimulationSpeed,
    kPropertyStartDelay,
};

// One row describes a setting for all systems: field takes a system's modules and returns the
// address of the setting in them.
struct ParticlePropertyRow
{
    const char* module;
    ParticlePropertyShape shape;
    // Main settings bind by their bare text.
    bool prefixed;
    const char* suffix;
    // Null for a setting the module does not hold yet and for the main settings.
    void* (*field)(ParticleSystemModules& m);
    // What a write keeps the value within.
    float low;
    float high;
};

namespace
{
constexpr float kUnbounded = std::numeric_limits<float>::infinity();
// The target is cast to ParticleSystemModule before it becomes void*, because the getter and the
// setter cast it back to exactly that type. A pointer to the derived class would not have to
// survive that round trip.
#define PARTICLE_ENABLED(moduleClass, target)                                                                       \
    {#moduleClass, kPropertyEnabled, true, "enabled",                                                              \
     [](ParticleSystemModules& m) -> void* { return static_cast<ParticleSystemModule*>(&(target)); }, -kUnbounded, \
     kUnbounded},
// The void* drops the type of the target, so the compiler can't check that the shape fits it. A
// Float row over an int32_t member would compile and then read the wrong type.
#define PARTICLE_KEPT(moduleClass, shape, text, target, low, high)                                                  \
    {#moduleClass, kProperty##shape, true, text, [](ParticleSystemModules& m) -> void* { return &(target); }, low, \
     high},
#define PARTICLE_PROPERTY(moduleClass, shape, text, target)                                                         \
    PARTICLE_KEPT(moduleClass, shape, text, target, -kUnbounded, kUnbounded)
#define PARTICLE_MAIN(moduleClass, setting, text)                                                                   \
    {#moduleClass, kProperty##setting, false, text, nullptr, -kUnbounded, kUnbounded},
// Rows of one module must stand next to each other, since FindModuleRows stops at the first row
// with another name.
const ParticlePropertyRow kRows[] = {
#include "Runtime/ParticleSystem/ParticleSystemPropertyList.inc"
};
#undef PARTICLE_ENABLED
#undef PARTICLE_KEPT
#undef PARTICLE_PROPERTY
#undef PARTICLE_MAIN

// The position of a text in these arrays is the part number that the getter and the setter switch
// on, so the order here must match CurveScalar, ChannelOf and the multi-mode cases.
const char* const kCurveParts[] = {".scalar", ".minScalar"};
const char* const kGradientParts[] = {".minColor.r", ".minColor.g", ".minColor.b", ".minColor.a",
                                      ".maxColor.r", ".maxColor.g", ".maxColor.b", ".maxColor.a"};
const char* const kMultiParts[] = {".value", ".spread", ".speed.scalar", ".speed.minScalar"};
const char* const kPairParts[] = {".x", ".y"};

// These counts must equal the lengths of the part text arrays, which PartText indexes without a
// check.
int PartCount(ParticlePropertyShape shape)
{
    switch (shape)
    {
    case kPropertyCurve:
    case kPropertyPair:
        return 2;
    case kPropertyGradient:
        return 8;
    case kPropertyMulti:
        return 4;
    default:
        return 1;
    }
}

const char* PartText(ParticlePropertyShape shape, int part)
{
    switch (shape)
    {
    case kPropertyCurve:
        return kCurveParts[part];
    case kPropertyGradient:
        return kGradientParts[part];
    case kPropertyMulti:
        return kMultiParts[part];
    case kPropertyPair:
        return kPairParts[part];
    default:
        return "";
    }
}

// BoolAsFloat is left out on purpose of its name: its field is a bool, yet it is registered with
// the float type.
bool IsBoolShape(ParticlePropertyShape shape)
{
    return shape == kPropertyBool || shape == kPropertyBoolNonZero || shape == kPropertyEnabled ||
           shape == kPropertyLooping;
}

bool IsMainSetting(ParticlePropertyShape shape)
{
    return shape == kPropertyLooping || shape == kPropertySimulationSpeed || shape == kPropertyStartDelay;
}

// Whole-number settings take the value truncated; out of range saturates instead of overflowing.
int32_t AsWhole(float value)
{
    // The negated test also catches NaN, which then gives 0. In range the fraction is cut off, so
    // 2.9 becomes 2 and -2.9 becomes -2.
    if (!(value > -2147483648.0f))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

bool AsBool(float value)
{
    // Values within 0.001 of zero count as false, and so does NaN, which fails the comparison.
    return std::fabs(value) > 0.001f;
}

// Within [low, high]; at the low end minus zero and NaN become low.
float Kept(float value, float low, float high)
{
    const float raised = value > low ? value : low;
    return raised < high ? raised : high;
}

float& ChannelOf(MinMaxGradient& gradient, int part)
{
    // Parts 0 to 3 are the min color and 4 to 7 the max color. Part 5 has 5 & 3 = 1 and so reaches
    // the green of maxColor.
    ColorRGBAf& color = part < 4 ? gradient.minColor : gradient.maxColor;
    switch (part & 3)
    {
    case 0:
        return color.r;
    case 1:
        return color.g;
    case 2:
        return color.b;
    default:
        return color.a;
    }
}

float CurveScalar(const MinMaxCurve& curve, int part)
{
    return part == 0 ? curve.GetScalar() : curve.GetMinScalar();
}

// The curve forms follow the scalar, as every writer of a curve keeps them. The jobs are completed
// once more before the row's bounds apply to both scalars.
void SetCurveScalar(ParticleSystem& system, MinMaxCurve& curve, int part, float value, float low, float high)
{
    if (part == 0)
        curve.SetScalar(value);
    else
        curve.SetMinScalar(value);
    curve.SetPolynomialValid(curve.BuildCurves());
    system.SyncJobs(true);
    // A row without bounds is finished here. Otherwise both scalars are limited, also the one not
    // written, and the forms are rebuilt because they were made from the unlimited values. With
    // bounds 0 to 1, writing 3 ends as 1.
    if (low == -kUnbounded && high == kUnbounded)
        return;
    curve.SetScalar(Kept(curve.GetScalar(), low, high));
    curve.SetMinScalar(Kept(curve.GetMinScalar(), low, high));
    curve.SetPolynomialValid(curve.BuildCurves());
}
} // namespace

namespace
{
// The first row of the module and how many follow it.
size_t FindModuleRows(const char* module, size_t& count)
{
    const size_t total = sizeof(kRows) / sizeof(kRows[0]);
    size_t first = 0;
    while (first < total && std::strcmp(kRows[first].module, module) != 0)
        ++first;
    // For an unknown name first equals total, so this loop ends at once and count stays 0.
    count = 0;
    while (first + count < total && std::strcmp(kRows[first + count].module, module) == 0)
        ++count;
    return first;
}
} // namespace

size_t ParticleModulePropertyBindings::GetRowCount()
{
    return sizeof(kRows) / sizeof(kRows[0]);
}

// Lays the parts of all rows out in one flat list whose positions are the property indices. A
// curve row followed by a float row gives indices 0 and 1 for the curve and 2 for the float. For a
// name without rows m_Rows points past the end of the table, which is harmless only while the list
// is empty and nothing reads through it.
ParticleModulePropertyBindings::ParticleModulePropertyBindings(const char* module) : m_Rows(nullptr), m_Properties(kMemParticles)
{
    size_t rowCount = 0;
    m_Rows = kRows + FindModuleRows(module, rowCount);
    for (size_t row = 0; row < rowCount; ++row)
        for (int part = 0; part < PartCount(m_Rows[row].shape); ++part)
            m_Properties.push_back(Property{static_cast<uint16_t>(row), static_cast<uint16_t>(part)});
}

const char* ParticleModulePropertyBindings::GetModuleName() const
{
    // The empty test must come first, as m_Rows may point past the last row.
    return m_Properties.empty() ? nullptr : m_Rows[0].module;
}

// The hashed text is module name, dot, suffix and part text, or the suffix and part text alone for
// a main setting. A scalar part thus ends in .scalar. Each entry keeps a pointer to this object,
// so the bindings must outlive the table.
void ParticleModulePropertyBindings::RegisterProperties(dynamic_array<ParticlePropertyEntry>& table) const
{
    std::string text;
    for (size_t index = 0; index < m_Properties.size(); ++index)
    {
        const ParticlePropertyRow& row = m_Rows[m_Properties[index].row];
        text.clear();
        if (row.prefixed)
            text.append(row.module).append(".");
        text.append(row.suffix).append(PartText(row.shape, m_Properties[index].part));
        const Vuruz::Type* type = IsBoolShape(row.shape) ? &TypeRecords::PseudoType_bool : &TypeRecords::PseudoType_float;
        table.push_back(ParticlePropertyEntry{ParticleSystemPropertyBinding::HashText(text.data(), text.size()), this,
                                              type, static_cast<int32_t>(index)});
    }
}

// An index outside the list reads as 0, as does a row whose setting has no field. Main settings
// are answered before the field is looked at, since theirs is null.
float ParticleModulePropertyBindings::GetFloatValue(ParticleSystem& system, int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Properties.size())
        return 0.0f;
    const ParticlePropertyRow& row = m_Rows[m_Properties[index].row];
    const int part = m_Properties[index].part;
    switch (row.shape)
    {
    case kPropertyLooping:
        return system.GetLooping() ? 1.0f : 0.0f;
    case kPropertySimulationSpeed:
        return system.GetSimulationSpeed();
    case kPropertyStartDelay:
        return system.GetStartDelay();
    default:
        break;
    }
    if (row.field == nullptr)
        return 0.0f;
    void* field = row.field(system.GetModules());
    switch (row.shape)
    {
    case kPropertyEnabled:
        return static_cast<ParticleSystemModule*>(field)->GetEnabled() ? 1.0f : 0.0f;
    case kPropertyBool:
    case kPropertyBoolNonZero:
    case kPropertyBoolAsFloat:
        return *static_cast<bool*>(field) ? 1.0f : 0.0f;
    case kPropertyPair:
        return static_cast<float*>(field)[part];
    case kPropertyFloat:
        return *static_cast<float*>(field);
    case kPropertyInt:
        return static_cast<float>(*static_cast<int32_t*>(field));
    case kPropertyCurve:
        return CurveScalar(*static_cast<MinMaxCurve*>(field), part);
    case kPropertyGradient:
        return ChannelOf(*static_cast<MinMaxGradient*>(field), part);
    case kPropertyMulti:
    {
        const MultiModeParameter& multi = *static_cast<MultiModeParameter*>(field);
        return part == 0 ? multi.value : (part == 1 ? multi.spread : CurveScalar(multi.speed, part - 2));
    }
    default:
        return 0.0f;
    }
}

// Ignores an index outside the list and a row without a field, unless it is a main setting. Values
// are limited or converted here by shape, while the main settings receive the float as it is,
// apart from looping, which becomes a bool.
void ParticleModulePropertyBindings::SetFloatValue(ParticleSystem& system, int32_t index, float value) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Properties.size())
        return;
    const ParticlePropertyRow& row = m_Rows[m_Properties[index].row];
    const int part = m_Properties[index].part;
    if (row.field == nullptr && !IsMainSetting(row.shape))
        return;
    // Jobs of the system may be using the modules, so they are completed before anything is
    // changed.
    system.SyncJobs(true);
    switch (row.shape)
    {
    case kPropertyLooping:
        system.SetLooping(AsBool(value));
        return;
    case kPropertySimulationSpeed:
        system.SetSimulationSpeed(value);
        return;
    case kPropertyStartDelay:
        system.SetStartDelay(value);
        return;
    default:
        break;
    }
    void* field = row.field(system.GetModules());
    switch (row.shape)
    {
    case kPropertyEnabled:
        static_cast<ParticleSystemModule*>(field)->SetEnabled(AsBool(value));
        break;
    case kPropertyBool:
    case kPropertyBoolAsFloat:
        *static_cast<bool*>(field) = AsBool(value);
        break;
    // Any value but exact zero switches this one on: 0.0005 gives true here and false for the
    // shapes that use AsBool.
    case kPropertyBoolNonZero:
        *static_cast<bool*>(field) = value != 0.0f;
        break;
    case kPropertyFloat:
        *static_cast<float*>(field) = Kept(value, row.low, row.high);
        break;
    case kPropertyPair:
    {
        // Both ends stay at or above 0 whichever is written.
        float* pair = static_cast<float*>(field);
        pair[part] = value;
        pair[0] = Kept(pair[0], 0.0f, kUnbounded);
        pair[1] = Kept(pair[1], 0.0f, kUnbounded);
        break;
    }
    // The bounds are brought into the int32_t range before the cast, because converting an
    // infinite bound would be undefined. 2147483520 is the largest float below 2^31, so writing
    // 3e9 to an unbounded row stores 2147483520.
    case kPropertyInt:
    {
        const int32_t whole = AsWhole(value);
        const float low = std::max(row.low, -2147483648.0f), high = std::min(row.high, 2147483520.0f);
        *static_cast<int32_t*>(field) = std::min(std::max(whole, static_cast<int32_t>(low)), static_cast<int32_t>(high));
        break;
    }
    case kPropertyCurve:
        SetCurveScalar(system, *static_cast<MinMaxCurve*>(field), part, value, row.low, row.high);
        break;
    case kPropertyGradient:
        ChannelOf(*static_cast<MinMaxGradient*>(field), part) = value;
        break;
    // The row's bounds hold for the value part alone. Spread has its fixed range of 0 to 1, and
    // the two speed parts are written unbounded.
    case kPropertyMulti:
    {
        MultiModeParameter& multi = *static_cast<MultiModeParameter*>(field);
        if (part == 0)
            multi.value = Kept(value, row.low, row.high);
        else if (part == 1)
            multi.spread = Kept(value, 0.0f, 1.0f);
        else
            SetCurveScalar(system, multi.speed, part - 2, value, -kUnbounded, kUnbounded);
        break;
    }
    default:
        break;
    }
}
