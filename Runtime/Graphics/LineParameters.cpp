/*
 * Implements a reference-counted appearance record that is copied before a write whenever someone
 * else holds it. Renderers change a record through the result of Unshare, while geometry jobs go
 * on reading the one they hold. Widths are stored as curve values times widthMultiplier, so the
 * width setters divide by the multiplier and the getters multiply by it. Colours end up as
 * gradient keys.
 */
#include "Runtime/Graphics/LineParameters.h"

LineParameters::LineParameters(MemLabelId label) : m_Label(label), m_RefCount(1)
{
    ResetToDefaults();
}

void LineParameters::Release()
{
    // Acquire as well, so every other holder's reads and writes happen before the record goes (an
    // acquire on the read-modify-write rather than a fence, which the thread sanitizer follows).
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

LineParameters* LineParameters::Unshare(LineParameters* record)
{
    if (record->GetRefCount() == 1)
        return record;
    // The new record starts with one reference, the caller's, and with default values. A field
    // added to the class must also be copied below, or it falls back to its default whenever a
    // shared record is written.
    LineParameters* copy = new LineParameters(record->m_Label);
    copy->widthMultiplier = record->widthMultiplier;
    // The curve's key array is copied into storage of its own under the old array's label.
    copy->widthCurve = record->widthCurve;
    copy->colorGradient = record->colorGradient;
    copy->numCornerVertices = record->numCornerVertices;
    copy->numCapVertices = record->numCapVertices;
    copy->alignment = record->alignment;
    copy->textureMode = record->textureMode;
    copy->shadowBias = record->shadowBias;
    copy->generateLightingData = record->generateLightingData;
    // Dropped only after the copy: the other holders may have let go meanwhile, and this call
    // would then delete the source.
    record->Release();
    return copy;
}

void LineParameters::ResetToDefaults()
{
    widthMultiplier = 1.0f;
    widthCurve = AnimationCurve();
    AnimationCurve::KeyframeType key;
    key.time = 0.0f;
    key.value = 1.0f;
    widthCurve.AddKey(key);
    colorGradient = Gradient();
    numCornerVertices = 0;
    numCapVertices = 0;
    alignment = 0;
    textureMode = 0;
    shadowBias = 0.5f;
    generateLightingData = false;
}

void LineParameters::CheckConsistency()
{
    // Written as a negated comparison so that NaN becomes 0 too.
    if (!(widthMultiplier > 0.0f))
        widthMultiplier = 0.0f;
    if (!(shadowBias > 0.0f))
        shadowBias = 0.0f;
    numCornerVertices = numCornerVertices < 0 ? 0 : (numCornerVertices > 90 ? 90 : numCornerVertices);
    numCapVertices = numCapVertices < 0 ? 0 : (numCapVertices > 90 ? 90 : numCapVertices);
}

void LineParameters::SetStartAndEndWidths(float startWidth, float endWidth)
{
    const float larger = startWidth > endWidth ? startWidth : endWidth;
    // Widths 3 and 1.5 give multiplier 3 and keys 1 and 0.5; widths 0.5 and 0.25 keep multiplier 1
    // and go into the keys as they are. The divisor is thus at least 1.
    widthMultiplier = larger > 1.0f ? larger : 1.0f;
    const AnimationCurve::KeyframeType keys[2] = {AnimationCurve::KeyframeType(0.0f, startWidth / widthMultiplier),
                                                  AnimationCurve::KeyframeType(1.0f, endWidth / widthMultiplier)};
    widthCurve = AnimationCurve();
    widthCurve.AssignKeys(keys, keys + 2);
}

void LineParameters::SetEvenlySpacedColors(const ColorRGBA32* colors, int count)
{
    count = count < Gradient::kMaxKeys ? count : Gradient::kMaxKeys;
    // Fewer than two colours leave the gradient unchanged, which also keeps count - 1 below from
    // being zero. Three colours land at times 0, 0.5 and 1.
    if (count < 2)
        return;
    GradientColorKey colorKeys[Gradient::kMaxKeys];
    GradientAlphaKey alphaKeys[Gradient::kMaxKeys];
    for (int i = 0; i < count; ++i)
    {
        const float time = static_cast<float>(i) / static_cast<float>(count - 1);
        const ColorRGBAf color = colors[i].ToColorRGBAf();
        colorKeys[i] = GradientColorKey{color, time};
        alphaKeys[i] = GradientAlphaKey{color.a, time};
    }
    colorGradient.SetColorKeys(colorKeys, count);
    colorGradient.SetAlphaKeys(alphaKeys, count);
}

float LineParameters::GetStartWidth() const
{
    return widthCurve.GetKeyCount() != 0 ? widthCurve.GetKeys()[0].value * widthMultiplier : 0.0f;
}

float LineParameters::GetEndWidth() const
{
    const int keys = widthCurve.GetKeyCount();
    return keys != 0 ? widthCurve.GetKeys()[keys - 1].value * widthMultiplier : 0.0f;
}

namespace
{
// Sets the value of key index, or adds a key at time when the curve has fewer than needed.
void SetCurveValue(AnimationCurve& curve, int index, int needed, float time, float value)
{
    if (curve.GetKeyCount() < needed)
    {
        curve.AddKey(AnimationCurve::KeyframeType(time, value));
        return;
    }
    // The new value is set in a copy of the keys, which is then assigned back; what the curve
    // cached from the old keys is dropped afterwards.
    dynamic_array<AnimationCurve::KeyframeType> keys = curve.GetKeys();
    keys[size_t(index)].value = value;
    curve.AssignKeys(keys.begin(), keys.end());
    curve.InvalidateCache();
}
} // namespace

void LineParameters::SetStartWidth(float width)
{
    SetCurveValue(widthCurve, 0, 1, 0.0f, width / widthMultiplier);
}

void LineParameters::SetEndWidth(float width)
{
    // On an empty curve the index is -1, but SetCurveValue then adds a key and returns before
    // using it. With multiplier 2, width 3 is stored as 1.5.
    SetCurveValue(widthCurve, widthCurve.GetKeyCount() - 1, 2, 1.0f, width / widthMultiplier);
}
