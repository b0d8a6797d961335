/*
 * Brings a contact filter's depth and angle ranges into finite, ordered form, and builds a filter
 * with each of its restrictions switched off.
 */
#include "Modules/Physics2D/ContactFilter.h"
#include <cmath>
#include <utility>

namespace
{
constexpr float kMaxAngle = 359.9999084472656f;
constexpr float kFloatMax = 3.4028235e38f;
} // namespace

void ContactFilter::Normalize()
{
    if (std::isinf(m_MinDepth))
        m_MinDepth = -kFloatMax;
    if (std::isinf(m_MaxDepth))
        m_MaxDepth = kFloatMax;
    if (m_MinDepth > m_MaxDepth)
        std::swap(m_MinDepth, m_MaxDepth);
    if (!std::isfinite(m_MinNormalAngle) || m_MinNormalAngle < 0.0f)
        m_MinNormalAngle = 0.0f;
    else if (m_MinNormalAngle > kMaxAngle)
        m_MinNormalAngle = kMaxAngle;
    if (!std::isfinite(m_MaxNormalAngle))
        m_MaxNormalAngle = kMaxAngle;
    else if (m_MaxNormalAngle < 0.0f)
        m_MaxNormalAngle = 0.0f;
    else if (m_MaxNormalAngle > kMaxAngle)
        m_MaxNormalAngle = kMaxAngle;
    // Swapping comes after clamping: a minimum of 400 and a maximum of 90 become 359.9999 and 90,
    // then the range 90 to 359.9999.
    if (m_MinNormalAngle > m_MaxNormalAngle)
        std::swap(m_MinNormalAngle, m_MaxNormalAngle);
}

ContactFilter ContactFilter::Everything()
{
    // Value-initialisation leaves the layer, depth and angle flags false, so the ranges set below
    // are idle.
    ContactFilter filter = {};
    filter.m_UseTriggers = true;
    filter.m_LayerMask = -1;
    filter.m_MinDepth = -INFINITY;
    filter.m_MaxDepth = INFINITY;
    filter.m_MaxNormalAngle = kMaxAngle;
    return filter;
}
