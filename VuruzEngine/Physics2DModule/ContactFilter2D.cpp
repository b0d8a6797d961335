/*
 * Builds and normalises the filter that 2D queries hand to the engine. The setters store a value
 * and switch on its flag together, and setting a depth range also runs the consistency pass over
 * the whole filter. The legacy factory chains these setters on a zeroed filter, so a mask and two
 * depths become a complete filter ready for a raycast.
 */
#include "VuruzEngine/Physics2DModule/ContactFilter2D.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

// Six one-byte flags, two bytes of padding and five four-byte values make 6 + 2 + 20 = 28.
static_assert(sizeof(VuruzEngine_ContactFilter2D) == 28, "the engine reads the filter in place");
static_assert(offsetof(VuruzEngine_ContactFilter2D, m_LayerMask) == 8, "the mask follows the flags' padding");

namespace
{
// The replacement depends on the argument and not on the sign: either infinity, like NaN, gives
// the same result.
float FiniteOr(float value, float replacement)
{
    return std::isfinite(value) ? value : replacement;
}

float ClampedAngle(float value, float nanReplacement)
{
    // NaN has to be caught before the clamp: comparisons with it are false, so std::max and
    // std::min would both hand it through. Infinities need no such test, as the clamp takes them
    // to 0 or the upper limit.
    if (std::isnan(value))
        return nanReplacement;
    return std::min(std::max(value, 0.0f), kContactFilterNormalAngleUpperLimit);
}
} // namespace

void ContactFilter2D_CheckConsistency(VuruzEngine_ContactFilter2D* self)
{
    self->m_MinDepth = FiniteOr(self->m_MinDepth, std::numeric_limits<float>::lowest());
    self->m_MaxDepth = FiniteOr(self->m_MaxDepth, std::numeric_limits<float>::max());
    // Runs after the replacements, so neither side can be NaN and the comparison is meaningful.
    // Depths 5 and -3 become -3 and 5.
    if (self->m_MinDepth > self->m_MaxDepth)
        std::swap(self->m_MinDepth, self->m_MaxDepth);
    self->m_MinNormalAngle = ClampedAngle(self->m_MinNormalAngle, 0.0f);
    self->m_MaxNormalAngle = ClampedAngle(self->m_MaxNormalAngle, kContactFilterNormalAngleUpperLimit);
    // Clamping comes first, then ordering: angles 400 and 30 become 359.9999 and 30, and are
    // swapped to 30 and 359.9999.
    if (self->m_MinNormalAngle > self->m_MaxNormalAngle)
        std::swap(self->m_MinNormalAngle, self->m_MaxNormalAngle);
}

void ContactFilter2D_SetLayerMask(VuruzEngine_ContactFilter2D* self, int32_t layerMask)
{
    self->m_LayerMask = layerMask;
    // Without the flag the stored mask would not be marked as in use.
    self->m_UseLayerMask = true;
}

void ContactFilter2D_SetDepth(VuruzEngine_ContactFilter2D* self, float minDepth, float maxDepth)
{
    self->m_MinDepth = minDepth;
    self->m_MaxDepth = maxDepth;
    self->m_UseDepth = true;
    // Needed because the depths are stored raw above. The pass also clamps and orders the normal
    // angles, even though only the depths were set.
    ContactFilter2D_CheckConsistency(self);
}

VuruzEngine_ContactFilter2D ContactFilter2D_CreateLegacyFilter(int32_t layerMask, float minDepth, float maxDepth)
{
    // Zeroing leaves the normal-angle and outside-range flags off; the setters below turn on just
    // the mask and the depth.
    VuruzEngine_ContactFilter2D filter{};
    // Read each time a filter is built, so a changed setting takes effect with the next filter.
    filter.m_UseTriggers = Binding::Physics2D_get_queriesHitTriggers::Call() != 0;
    ContactFilter2D_SetLayerMask(&filter, layerMask);
    ContactFilter2D_SetDepth(&filter, minDepth, maxDepth);
    return filter;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_ContactFilter2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "ContactFilter2D",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_UseTriggers, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UseLayerMask, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UseDepth, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UseOutsideDepth, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UseNormalAngle, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UseOutsideNormalAngle, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_LayerMask, "VuruzEngine.LayerMask", kFieldAttrPrivate);
    VO2ROD_FIELD(m_MinDepth, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_MaxDepth, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_MinNormalAngle, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_MaxNormalAngle, "System.Single", kFieldAttrPrivate);
    VO2ROD_METHOD("CheckConsistency", ContactFilter2D_CheckConsistency, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("SetLayerMask", ContactFilter2D_SetLayerMask, "System.Void", "VuruzEngine.LayerMask",
                  kMethodAttrPublic);
    VO2ROD_METHOD("SetDepth", ContactFilter2D_SetDepth, "System.Void", "System.Single,System.Single",
                  kMethodAttrPublic);
    VO2ROD_METHOD("CreateLegacyFilter", ContactFilter2D_CreateLegacyFilter, "VuruzEngine.ContactFilter2D",
                  "System.Int32,System.Single,System.Single", kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
