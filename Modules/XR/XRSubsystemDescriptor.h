#pragma once
#include "Modules/XR/XRSubsystemEntry.h"

struct XRLibraryRecord;

// A descriptor as the subsystem manager keeps it: the library it came from, so that shutdown can
// unload that library once the instance made from it is stopped.
class XRSubsystemDescriptor : public XRSubsystemEntry
{
public:
    explicit XRSubsystemDescriptor(XRLibraryRecord* library) : m_Library(library) {}
    ~XRSubsystemDescriptor() override;

    XRLibraryRecord* GetLibrary() const { return m_Library; }

private:
    XRLibraryRecord* m_Library;
};
