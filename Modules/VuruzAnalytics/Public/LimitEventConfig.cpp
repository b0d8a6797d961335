#include "Modules/VuruzAnalytics/Public/LimitEventConfig.h"
#include "Modules/JSONSerialize/JsonRead.h"

void LimitEventConfig::Reset()
{
    *this = LimitEventConfig();
}

void LimitEventConfig::Read(JSONRead& reader)
{
    reader.Transfer(m_Enabled, "enabled");
    reader.Transfer(m_Limits, "limits");
    reader.Transfer(m_MaxEventPerHour, "max_event_per_hour");
    reader.Transfer(m_MaxNumOfItems, "max_num_of_items");
    reader.Transfer(m_MaxTotalItemsSize, "max_total_items_size");
    const JSONRead::OpenRead open = reader.BeginTransfer("continuous_event_config", "EventDataConfig", 0, false);
    if (open.found)
        m_ContinuousEventConfig.Read(reader);
    reader.EndTransfer(open);
}

void ReadNamedLimitEventConfig(JSONRead& reader, const char* name, LimitEventConfigMap& map)
{
    const JSONRead::OpenRead open = reader.BeginTransfer(name, "map", 0, false);
    if (open.found)
    {
        const JsonValue* node = reader.GetCurrentNode();
        if (node->IsObject())
        {
            map.clear();
            for (JsonValue::ConstMemberIterator it = node->MemberBegin(); it != node->MemberEnd(); ++it)
            {
                LimitEventConfig config;
                reader.SetCurrentNode(&it->value);
                config.Read(reader);
                map[core::string(it->name.GetString(), it->name.GetStringLength())] = config;
            }
            reader.SetCurrentNode(node);
        }
        else
        {
            const int32_t count = reader.BeginArrayElements();
            if (count >= 0)
            {
                map.clear();
                for (int32_t i = 0; i < count; ++i)
                {
                    reader.SetElementNode(node, static_cast<size_t>(i), "pair");
                    // Only an object has the pair's members; anything else names no event.
                    if (!reader.GetCurrentNode()->IsObject())
                        continue;
                    core::string key;
                    reader.Transfer(key, "first");
                    if (map.find(key) != map.end())
                        continue;
                    LimitEventConfig config;
                    const JSONRead::OpenRead second = reader.BeginTransfer("second", "LimitEventConfig", 0, false);
                    if (second.found)
                        config.Read(reader);
                    reader.EndTransfer(second);
                    map.emplace(key, config);
                }
                reader.EndArrayElements(node);
            }
        }
    }
    reader.EndTransfer(open);
}
