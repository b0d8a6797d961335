#pragma once

// Drives fields of one managed object from clip curves. A playable owns one; the animation module
// makes them and frees them through the destroyer it registers at start-up.
class IAnimatedPropertyEvaluator
{
public:
    virtual ~IAnimatedPropertyEvaluator() = default;
    // `data` is the managed object; null writes nothing.
    virtual void Evaluate(void* data, float time) = 0;
};

typedef void (*AnimatedPropertyEvaluatorDestroyer)(IAnimatedPropertyEvaluator** evaluator);
// Null while the animation module is not loaded; an evaluator is then only forgotten.
void SetAnimatedPropertyEvaluatorDestroyer(AnimatedPropertyEvaluatorDestroyer destroyer);
AnimatedPropertyEvaluatorDestroyer GetAnimatedPropertyEvaluatorDestroyer();
