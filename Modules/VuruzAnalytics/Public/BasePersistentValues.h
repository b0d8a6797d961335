#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Utilities/CoreString.h"

class JSONRead;
class JSONWrite;

namespace VuruzEngine
{
namespace Analytics
{
// The facts the analytics client keeps between runs: the last configuration's entity tag, the device
// fingerprint last reported, whether the installation was reported, and the versions seen last.
class BasePersistentValues
{
public:
    BasePersistentValues();
    virtual ~BasePersistentValues();

    // Forgets the tag, the fingerprint and the installation; the versions and events stay.
    virtual void Reset();
    // Absent members keep their fields.
    virtual void Transfer(JSONRead& reader);
    virtual void Transfer(JSONWrite& writer);

    core::string m_ConfigEtag;
    core::string m_EngineVersion;
    core::string m_AppVersion;
    uint32_t m_AppInfoHash;
    bool m_AppInstalled;
    std::map<core::string, uint32_t> m_RegisteredEvents;
};
} // namespace Analytics
} // namespace VuruzEngine
