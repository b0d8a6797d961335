#pragma once
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Director/Core/IAnimatedPropertyEvaluator.h"
#include "Runtime/Director/Core/ManagedFieldBinding.h"
#include "Runtime/Math/AnimationCurve.h"

class AnimationClip;

// Writes every float curve of a clip into the managed field its attribute names, without any scene
// binding: the curve's path and class are ignored.
class AnimatedPropertyEvaluator : public IAnimatedPropertyEvaluator
{
public:
    struct Property
    {
        ManagedFieldBinding binding;
        AnimationCurve curve;
    };

    AnimatedPropertyEvaluator() = default;
    ~AnimatedPropertyEvaluator() override;
    AnimatedPropertyEvaluator(const AnimatedPropertyEvaluator&) = delete;
    AnimatedPropertyEvaluator& operator=(const AnimatedPropertyEvaluator&) = delete;

    // Skips, silently, an attribute that resolves to no float or bool field.
    bool AddProperty(const char* attribute, const AnimationCurve& curve, ScriptingClassPtr klass);
    void Evaluate(void* data, float time) override;
    size_t GetPropertyCount() const { return m_Properties.size(); }

private:
    std::vector<Property*> m_Properties;
};

// The animation module's slots: null unless the object is a clip.
IAnimatedPropertyEvaluator* CreateAnimatedPropertyEvaluatorForClip(AnimationClip& clip, ScriptingClassPtr klass);
void DestroyAnimatedPropertyEvaluator(IAnimatedPropertyEvaluator** evaluator);
