/*
 * Saves and restores the analytics client's between-run facts as JSON members. Both Transfer
 * overloads use the same member names, so what one writes the other can read back, and a name
 * changed in one must change in the other. The event map is handled differently on the way in: a
 * local helper decides whether to empty, replace or keep it, while the writer takes the map
 * directly.
 */
#include "Modules/VuruzAnalytics/Public/BasePersistentValues.h"
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/JSONSerialize/JsonWrite.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace
{
// Null empties, an array of {"first","second"} pairs replaces (the first of a name wins), any other
// kind is refused and the map stays.
void ReadRegisteredEvents(JSONRead& reader, std::map<core::string, uint32_t>& events)
{
    const JSONRead::OpenRead open = reader.BeginTransfer("registered_events", "map", 0, false);
    if (open.found)
    {
        const JsonValue* node = reader.GetCurrentNode();
        const int32_t count = reader.BeginArrayElements();
        if (count >= 0)
        {
            // Cleared only once the count is known not to be negative, so a refused value leaves
            // the old entries; a count of 0 ends with an empty map.
            events.clear();
            for (int32_t i = 0; i < count; ++i)
            {
                reader.SetElementNode(node, static_cast<size_t>(i), "pair");
                // Only an object has the pair's members; anything else names no event.
                if (!reader.GetCurrentNode()->IsObject())
                    continue;
                // Fresh for each pair, so a pair without "second" gets 0 and not the number of the
                // pair before it.
                core::string name;
                uint32_t number = 0;
                reader.Transfer(name, "first");
                reader.Transfer(number, "second");
                // emplace does not overwrite: pairs ("a", 1) and ("a", 2) leave "a" at 1.
                events.emplace(name, number);
            }
            reader.EndArrayElements(node);
        }
    }
    reader.EndTransfer(open);
}
} // namespace

BasePersistentValues::BasePersistentValues() : m_AppInfoHash(0), m_AppInstalled(false) {}

BasePersistentValues::~BasePersistentValues() = default;

void BasePersistentValues::Reset()
{
    m_ConfigEtag.clear();
    m_AppInfoHash = 0;
    m_AppInstalled = false;
}

void BasePersistentValues::Transfer(JSONRead& reader)
{
    reader.Transfer(m_ConfigEtag, "config_etag");
    reader.Transfer(m_AppInfoHash, "app_info_hash");
    reader.Transfer(m_AppInstalled, "app_installed");
    reader.Transfer(m_EngineVersion, "engine_ver");
    reader.Transfer(m_AppVersion, "app_ver");
    ReadRegisteredEvents(reader, m_RegisteredEvents);
}

void BasePersistentValues::Transfer(JSONWrite& writer)
{
    writer.Transfer(m_ConfigEtag, "config_etag");
    writer.Transfer(m_AppInfoHash, "app_info_hash");
    writer.Transfer(m_AppInstalled, "app_installed");
    writer.Transfer(m_EngineVersion, "engine_ver");
    writer.Transfer(m_AppVersion, "app_ver");
    writer.Transfer(m_RegisteredEvents, "registered_events");
}
} // namespace Analytics
} // namespace VuruzEngine
