#pragma once
// What one constraint hands the constraint manager's evaluation job, what the job hands back, and
// the interface a constraint component implements to take part. The manager collects, orders,
// batches and writes back; each constraint kind brings its own record filling and evaluation.
#include <cstdint>
#include <vector>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Transform/TransformHierarchy.h"

class Transform;

enum ConstraintKind : int32_t
{
    kConstraintPosition = 1,
    kConstraintRotation = 2,
    kConstraintScale = 3,
    kConstraintParent = 4,
    kConstraintAim = 6, // aim and look-at
};

enum ConstraintResultFlags : uint32_t
{
    kConstraintWritePosition = 1,
    kConstraintWriteRotation = 2,
    kConstraintWriteScale = 4,
};

struct ConstraintJobRecord;

struct ConstraintJobResult
{
    Vector3f localPosition;
    Quaternionf localRotation;
    Vector3f localScale;
    uint32_t flags; // which of the three to write
};

// Runs on a job worker: reads the record (and the source transforms through it), writes the result.
typedef void (*ConstraintEvaluateFunction)(const ConstraintJobRecord& record, ConstraintJobResult& result);

struct ConstraintJobRecord
{
    int32_t kind = 0;
    TransformAccess constrained = {nullptr, 0};
    std::vector<TransformAccess> sources;
    std::vector<float> sourceWeights;
    std::vector<Vector3f> sourceTranslationOffsets;
    std::vector<Quaternionf> sourceRotationOffsets;
    Vector3f translationOffset = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf rotationOffset = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Vector3f restTranslation = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf restRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Vector3f restScale = Vector3f(1.0f, 1.0f, 1.0f);
    uint32_t axisMask = 7; // x, y, z
    float weight = 1.0f;
    // Aim kind only.
    Vector3f aimVector = Vector3f(0.0f, 0.0f, 1.0f);
    Vector3f upVector = Vector3f(0.0f, 1.0f, 0.0f);
    Vector3f worldUpVector = Vector3f(0.0f, 1.0f, 0.0f);
    int32_t worldUpType = 0;
    TransformAccess worldUpObject = {nullptr, 0};
    ConstraintEvaluateFunction evaluate = nullptr;
};

// A constraint component: a Behaviour that also implements this joins the constraint family.
class IConstraint
{
public:
    virtual ~IConstraint() = default;
    // The transform the constraint drives (its own).
    virtual Transform& GetConstrainedTransform() = 0;
    virtual int32_t GetSourceCount() const = 0;
    // Null for a source whose transform is gone.
    virtual Transform* GetSourceTransform(int32_t index) const = 0;
    // Everything of the record but the constrained and source accesses, which the manager fills.
    virtual void FillJobRecord(ConstraintJobRecord& record) const = 0;
};
