#pragma once

class XRSubsystemDescriptor;

// A running subsystem a provider made from one of its descriptors.
class XRSubsystemInstance
{
public:
    explicit XRSubsystemInstance(const XRSubsystemDescriptor* descriptor) : m_Descriptor(descriptor) {}
    virtual ~XRSubsystemInstance();
    XRSubsystemInstance(const XRSubsystemInstance&) = delete;
    XRSubsystemInstance& operator=(const XRSubsystemInstance&) = delete;

    virtual void Stop() = 0;
    const XRSubsystemDescriptor* GetDescriptor() const { return m_Descriptor; }

private:
    const XRSubsystemDescriptor* m_Descriptor;
};
