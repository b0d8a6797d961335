#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"

MinMaxGradient::MinMaxGradient(MemLabelId label)
    : minColor(1.0f, 1.0f, 1.0f, 1.0f), maxColor(1.0f, 1.0f, 1.0f, 1.0f), m_Label(label), m_MinGradient(nullptr),
      m_MaxGradient(nullptr), minMaxState(kMinMaxGradientColor)
{
    Reset(kMinMaxGradientColor);
}

MinMaxGradient::MinMaxGradient(const MinMaxGradient& other)
    : minColor(other.minColor), maxColor(other.maxColor), m_Label(other.m_Label), m_MinGradient(nullptr),
      m_MaxGradient(nullptr), minMaxState(other.minMaxState)
{
    CopyFrom(other);
}

MinMaxGradient& MinMaxGradient::operator=(const MinMaxGradient& other)
{
    if (this != &other)
    {
        DestroyGradient(m_MinGradient);
        DestroyGradient(m_MaxGradient);
        minColor = other.minColor;
        maxColor = other.maxColor;
        m_Label = other.m_Label;
        minMaxState = other.minMaxState;
        CopyFrom(other);
    }
    return *this;
}

MinMaxGradient::~MinMaxGradient()
{
    DestroyGradient(m_MinGradient);
    DestroyGradient(m_MaxGradient);
}

void MinMaxGradient::CopyFrom(const MinMaxGradient& other)
{
    if (other.m_MinGradient != nullptr)
        m_MinGradient = CreateGradient(other.m_MinGradient);
    if (other.m_MaxGradient != nullptr)
        m_MaxGradient = CreateGradient(other.m_MaxGradient);
}

Gradient* MinMaxGradient::CreateGradient(const Gradient* from) const
{
    void* memory = VZ_MALLOC_ALIGNED(m_Label, sizeof(Gradient), alignof(Gradient));
    return from != nullptr ? new (memory) Gradient(*from) : new (memory) Gradient();
}

void MinMaxGradient::DestroyGradient(Gradient*& gradient)
{
    if (gradient == nullptr)
        return;
    gradient->~Gradient();
    VZ_FREE(m_Label, gradient);
    gradient = nullptr;
}

Gradient& MinMaxGradient::GetOrCreateMaxGradient()
{
    if (m_MaxGradient == nullptr)
        m_MaxGradient = CreateGradient(nullptr);
    return *m_MaxGradient;
}

Gradient& MinMaxGradient::GetOrCreateMinGradient()
{
    if (m_MinGradient == nullptr)
        m_MinGradient = CreateGradient(nullptr);
    return *m_MinGradient;
}

void MinMaxGradient::Reset(uint16_t mode)
{
    minColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    maxColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    if (m_MinGradient != nullptr)
        *m_MinGradient = Gradient();
    if (m_MaxGradient != nullptr)
        *m_MaxGradient = Gradient();
    SetMode(mode);
}

void MinMaxGradient::SetMode(uint16_t mode)
{
    minMaxState = mode;
    if (mode == kMinMaxGradientGradient || mode == kMinMaxGradientTwoGradients || mode == kMinMaxGradientRandomColor)
        GetOrCreateMaxGradient();
    if (mode == kMinMaxGradientTwoGradients)
        GetOrCreateMinGradient();
}

void MinMaxGradient::InitializeOptimized(GradientLookupTable tables[2]) const
{
    if ((minMaxState == kMinMaxGradientGradient || minMaxState == kMinMaxGradientRandomColor ||
         minMaxState == kMinMaxGradientTwoGradients) &&
        m_MaxGradient != nullptr)
        m_MaxGradient->BuildLookupTable(tables[0]);
    if (minMaxState == kMinMaxGradientTwoGradients && m_MinGradient != nullptr)
        m_MinGradient->BuildLookupTable(tables[1]);
}
