#pragma once
#include <cstdint>

// What the unused-object collector hands to an object's ReportReferences: each referenced object
// is reported by instance ID.
class ObjectReferenceCollector
{
public:
    virtual ~ObjectReferenceCollector() {}
    virtual void ReportReference(int32_t instanceID) = 0;
};
