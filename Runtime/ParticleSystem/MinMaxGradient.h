#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/PreparedGradient.h"
#include "Runtime/Math/Lanes4.h"

enum MinMaxGradientState : uint16_t
{
    kMinMaxGradientColor = 0,
    kMinMaxGradientGradient = 1,
    kMinMaxGradientTwoColors = 2,
    kMinMaxGradientTwoGradients = 3,
    kMinMaxGradientRandomColor = 4,
};

// A colour that is a constant, a gradient over time, a random pick between two colours or two
// gradients, or a random point of one gradient.
class MinMaxGradient
{
public:
    explicit MinMaxGradient(MemLabelId label = kMemParticles);
    MinMaxGradient(const MinMaxGradient& other);
    MinMaxGradient& operator=(const MinMaxGradient& other);
    ~MinMaxGradient();

    void Reset(uint16_t mode);
    void SetMode(uint16_t mode);
    uint16_t GetMode() const { return minMaxState; }

    Gradient& GetOrCreateMaxGradient();
    Gradient& GetOrCreateMinGradient();
    const Gradient* GetMaxGradient() const { return m_MaxGradient; }
    const Gradient* GetMinGradient() const { return m_MinGradient; }

    // Fills the lookup tables (max first, min second) from the gradients the mode uses.
    void InitializeOptimized(PreparedGradient tables[2]) const;

    // Four packed colours at times t with random values r in [0, 1]. The gradients of the mode are
    // read by their float kernels: blended for both here, the fixed kernel for a gradient whose own
    // mode is fixed in Evaluate4.
    Lane4u Evaluate(Lane4f t, Lane4f r) const;
    Lane4u Evaluate4(Lane4f t, Lane4f r) const;
    // Whether the max and min gradient count as fixed for the mode (a gradient the mode does not use
    // counts as blended).
    bool IsMaxFixed() const;
    bool IsMinFixed() const;

    ColorRGBAf minColor;
    ColorRGBAf maxColor;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    // Defined in MinMaxGradientTransfer.h.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    Lane4u EvaluateVariant(Lane4f t, Lane4f r, bool maxFixed, bool minFixed) const;
    void CopyFrom(const MinMaxGradient& other);
    Gradient* CreateGradient(const Gradient* from) const;
    void DestroyGradient(Gradient*& gradient);

    MemLabelId m_Label;
    Gradient* m_MinGradient;
    Gradient* m_MaxGradient;
    uint16_t minMaxState;
};
