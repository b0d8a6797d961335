#include "Modules/VuruzAnalytics/CoreStats/EventLimits.h"
#include <cstring>

namespace
{
const uint32_t kAutoMaxEventPerHour = 10000;
const uint32_t kAutoMaxNumOfItems = 100;
const uint32_t kMaxRegisteredPerHour = 10000;
const uint32_t kMaxRegisteredItems = 1000;
const char kRegistrationKeyPrefix[] = "vuruz.";
} // namespace

HourlyCheckResult CheckHourlyLimit(EventHourCounter& counter, uint32_t maximum, uint64_t nowMs)
{
    HourlyCheckResult result = {true, HourlyCheckResult::kNoReport, 0, 0};
    const uint64_t elapsed = nowMs - counter.windowStart;
    if (elapsed < kEventLimitWindowMs)
    {
        if (static_cast<uint64_t>(counter.count) + 1 <= maximum)
        {
            ++counter.count;
            return result;
        }
        result.accepted = false;
        result.elapsedMs = elapsed;
        if (counter.dropped == 0)
            result.report = HourlyCheckResult::kReportReached;
        ++counter.dropped;
        return result;
    }
    if (counter.dropped != 0)
    {
        result.report = HourlyCheckResult::kReportResumed;
        result.dropped = counter.dropped;
        counter.dropped = 0;
    }
    counter.windowStart = nowMs;
    counter.count = 1;
    return result;
}

void MakeFullName(const core::string& name, uint32_t version, const char* prefix, const char* defaultPrefix,
                  core::string& out)
{
    if (prefix == nullptr || *prefix == '\0')
        prefix = defaultPrefix;
    char digits[12];
    char* end = digits + sizeof(digits);
    char* at = end;
    uint32_t rest = version;
    do
    {
        *--at = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    out.clear();
    out.reserve(std::strlen(prefix) + name.size() + 3 + static_cast<size_t>(end - at));
    out += prefix;
    out += ".";
    // As a formatted print would: the name ends at its first zero byte.
    out.append(name.c_str(), std::strlen(name.c_str()));
    out += ".v";
    out.append(at, static_cast<size_t>(end - at));
}

void SplitFullName(const core::string& fullName, core::string& name, uint32_t& version, core::string& prefix)
{
    const char* text = fullName.c_str();
    const char* first = std::strchr(text, '.');
    if (first == nullptr)
    {
        name = fullName;
        return;
    }
    prefix.assign(text, static_cast<size_t>(first - text));
    const char* second = std::strchr(first + 1, '.');
    if (second == nullptr)
    {
        name = core::string(first + 1);
        return;
    }
    name.assign(first + 1, static_cast<size_t>(second - first - 1));
    const char* third = second + 1;
    const char* thirdEnd = std::strchr(third, '.');
    core::string digits;
    for (const char* at = third; *at != '\0' && at != thirdEnd; ++at)
        if (*at != 'v')
            digits += *at;
    const char* at = digits.c_str();
    while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\f' || *at == '\v')
        ++at;
    bool negative = false;
    if (*at == '+' || *at == '-')
        negative = *at++ == '-';
    uint32_t value = 0;
    for (; *at >= '0' && *at <= '9'; ++at)
        value = value * 10 + static_cast<uint32_t>(*at - '0');
    version = negative ? 0 : value;
}

LimitEventConfig* EventLimits::FindLocal(const core::string& fullName, bool autoRegister)
{
    std::map<core::string, LimitEventConfig>::iterator it = m_Limits.find(fullName);
    if (it != m_Limits.end())
        return &it->second;
    if (!autoRegister)
        return nullptr;
    LimitEventConfig& record = m_Limits[fullName];
    record.m_MaxEventPerHour = kAutoMaxEventPerHour;
    record.m_MaxNumOfItems = kAutoMaxNumOfItems;
    return &record;
}

EventHourCounter& EventLimits::GetCounter(const core::string& fullName)
{
    return m_Counters[fullName];
}

uint32_t EventLimits::Register(const core::string& fullName, uint32_t maxPerHour, uint32_t maxItems,
                               const core::string& key, const core::string& description)
{
    if (maxItems == 0 || maxPerHour == 0)
        return kInvalidRegistration;
    if (std::strncmp(key.c_str(), kRegistrationKeyPrefix, sizeof(kRegistrationKeyPrefix) - 1) != 0)
        return kInvalidRegistration;
    if (maxPerHour > kMaxRegisteredPerHour)
        return kTooLarge;
    if (maxItems > kMaxRegisteredItems)
        return kTooManyItems;
    SetEventLimit(fullName, maxPerHour, maxItems);
    RegisteredTexts& texts = m_Registered[fullName];
    texts.description = description;
    texts.second.clear();
    texts.third.clear();
    return kAccepted;
}

void EventLimits::SetEventLimit(const core::string& fullName, uint32_t maxPerHour, uint32_t maxItems)
{
    LimitEventConfig& record = m_Limits[fullName];
    record.m_MaxEventPerHour = maxPerHour;
    record.m_MaxNumOfItems = maxItems;
}

const core::string* EventLimits::GetDescription(const core::string& fullName) const
{
    std::map<core::string, RegisteredTexts>::const_iterator it = m_Registered.find(fullName);
    return it != m_Registered.end() ? &it->second.description : nullptr;
}
