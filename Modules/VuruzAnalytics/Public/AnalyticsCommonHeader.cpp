/*
 * Serialises the identification block into JSON. WriteFields is the shared core: ToJson runs it on
 * a writer of its own, while ToNamedJson runs it on the caller's writer and then wraps the result
 * under a name. The methods are const and read the public members as they stand, so the owner must
 * fill those in first.
 */
#include "Modules/VuruzAnalytics/Public/AnalyticsCommonHeader.h"
#include "Modules/JSONSerialize/JsonWrite.h"

namespace
{
void WriteIfNotEmpty(JSONWrite& writer, const core::string& value, const char* name)
{
    if (!value.empty())
        writer.Transfer(value, name);
}
} // namespace

AnalyticsCommonHeader::AnalyticsCommonHeader()
    : m_SessionId(0), m_SessionCount(0), m_DebugDevice(false), m_PlatformId(0), m_ServiceDisabled(false)
{
}

AnalyticsCommonHeader::~AnalyticsCommonHeader() = default;

// The first six fields are written even when empty or zero, so a reader can count on those keys;
// the rest appear only when set.
void AnalyticsCommonHeader::WriteFields(JSONWrite& writer) const
{
    writer.Transfer(m_AppId, "appid");
    writer.Transfer(m_UserId, "userid");
    writer.Transfer(m_SessionId, "sessionid");
    writer.Transfer(m_Platform, "platform");
    writer.Transfer(m_PlatformId, "platformid");
    writer.Transfer(m_SdkVersion, "sdk_ver");
    if (m_SessionCount != 0)
        writer.Transfer(m_SessionCount, "session_count");
    if (m_DebugDevice)
        writer.Transfer(m_DebugDevice, "debug_device");
    WriteIfNotEmpty(writer, m_CloudUserId, "clouduserid");
    WriteIfNotEmpty(writer, m_CloudProjectId, "cloudprojectid");
    WriteIfNotEmpty(writer, m_OrganizationId, "organizationid");
    WriteIfNotEmpty(writer, m_LocalProjectId, "localprojectid");
    WriteIfNotEmpty(writer, m_BuildGuid, "build_guid");
    WriteIfNotEmpty(writer, m_MachineId, "machineid");
    WriteIfNotEmpty(writer, m_DeviceId, "deviceid");
    WriteIfNotEmpty(writer, m_HubSessionGuid, "hub_session_guid");
    if (m_ServiceDisabled)
        writer.Transfer(m_ServiceDisabled, "service_disabled");
    if (!m_SessionTags.empty())
        writer.TransferArray(m_SessionTags, "session_tags");
}

void AnalyticsCommonHeader::ToJson(core::string& output) const
{
    JSONWrite writer(0);
    WriteFields(writer);
    writer.OutputToString(output);
}

void AnalyticsCommonHeader::ToNamedJson(JSONWrite& writer, const char* name, core::string& output,
                                        uint64_t timeSinceStart) const
{
    // The fields and the time must both be in the writer before AppendToNode takes its document
    // over. Members the caller wrote beforehand end up under the same name.
    WriteFields(writer);
    if (timeSinceStart != 0)
        writer.Transfer(timeSinceStart, "t_since_start");
    JSONWrite named(0);
    named.AppendToNode(named.GetDocument(), name, writer.GetDocument());
    named.OutputToString(output);
}
