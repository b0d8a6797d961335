/*
 * Turns a clip's float curves into writes on a block of data. The factory resolves each curve's
 * attribute against the given class once and keeps the binding beside a copy of the curve;
 * Evaluate then samples those copies and writes through the bindings. The evaluator owns its
 * entries until it is destroyed.
 */
#include "Runtime/Animation/AnimatedPropertyEvaluator.h"
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/AnimationClip.h"

AnimatedPropertyEvaluator::~AnimatedPropertyEvaluator()
{
    for (Property* property : m_Properties)
        VZ_DELETE(property, kMemAnimation);
}

bool AnimatedPropertyEvaluator::AddProperty(const char* attribute, const AnimationCurve& curve, ScriptingClassPtr klass)
{
    ManagedFieldBinding binding;
    // Resolving comes before the allocation, so a failed lookup has nothing to release.
    if (!ResolveFieldPath(attribute, klass, binding))
        return false;
    Property* property = VZ_NEW(Property, kMemAnimation)();
    property->binding = binding;
    // A private copy: the clip may change or go while the playable lives.
    std::vector<Keyframe> keys;
    keys.reserve(static_cast<size_t>(curve.GetKeyCount()));
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        keys.push_back(curve.GetKey(i));
    // A curve without keys skips the assignment but still becomes a property.
    if (!keys.empty())
        property->curve.AssignKeys(keys.data(), keys.data() + keys.size());
    property->curve.SetPreInfinityInternal(curve.GetPreInfinityInternal());
    property->curve.SetPostInfinityInternal(curve.GetPostInfinityInternal());
    property->curve.SetRotationOrder(curve.GetRotationOrder());
    m_Properties.push_back(property);
    return true;
}

void AnimatedPropertyEvaluator::Evaluate(void* data, float time)
{
    if (data == nullptr)
        return;
    for (Property* property : m_Properties)
    {
        AnimationCurve& curve = property->curve;
        // With one key the time plays no part: a lone key of value 3 writes 3.
        const float value = curve.GetKeyCount() == 1 ? curve.GetKey(0).value : curve.Evaluate(time);
        WriteFieldValue(property->binding, data, value);
    }
}

IAnimatedPropertyEvaluator* CreateAnimatedPropertyEvaluatorForClip(AnimationClip& clip, ScriptingClassPtr klass)
{
    AnimatedPropertyEvaluator* evaluator = VZ_NEW(AnimatedPropertyEvaluator, kMemAnimation)();
    // The result is ignored, so the evaluator may hold fewer properties than the clip has curves,
    // or none.
    for (const FloatCurve& curve : clip.GetFloatCurves())
        evaluator->AddProperty(curve.attribute.c_str(), curve.curve, klass);
    return evaluator;
}

void DestroyAnimatedPropertyEvaluator(IAnimatedPropertyEvaluator** evaluator)
{
    if (evaluator == nullptr || *evaluator == nullptr)
        return;
    // Clearing the caller's pointer afterwards makes a second call return early.
    VZ_DELETE(*evaluator, kMemAnimation);
    *evaluator = nullptr;
}
