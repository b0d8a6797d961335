/*
 * Holds the simulated device's settings behind a mutex and compares version strings. Orientation
 * is stored at all times but is reported and announced only while the generating count is above
 * zero.
 */
#include "Platform/UIKit/Device.h"
#include <cctype>
#include "Platform/UIKit/ApplicationNotifications.h"
#include "Platform/UIKit/NotificationCenter.h"

namespace
{
const char* const kDefaultSystemVersion = "13.0";

bool IsDigit(char c)
{
    // The cast matters because std::isdigit is undefined for negative values other than EOF, which
    // a plain char may hold.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
} // namespace

Device::Device()
    : m_SystemVersion(kDefaultSystemVersion), m_Orientation(kDeviceOrientationPortrait), m_GeneratingCount(0)
{
}

Device& Device::GetCurrent()
{
    static Device device;
    return device;
}

std::string Device::GetSystemVersion() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_SystemVersion;
}

void Device::SetSystemVersion(std::string version)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_SystemVersion = std::move(version);
}

void Device::BeginGeneratingDeviceOrientationNotifications()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_GeneratingCount;
}

void Device::EndGeneratingDeviceOrientationNotifications()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_GeneratingCount > 0)
        --m_GeneratingCount;
}

bool Device::IsGeneratingDeviceOrientationNotifications() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_GeneratingCount > 0;
}

int64_t Device::GetOrientation() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_GeneratingCount > 0 ? m_Orientation : kDeviceOrientationUnknown;
}

void Device::SetOrientation(int64_t orientation)
{
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // With the count at 0, a turn from 1 to 3 is stored silently; after a later begin
        // GetOrientation gives 3, and setting 3 again posts nothing.
        post = m_GeneratingCount > 0 && orientation != m_Orientation;
        m_Orientation = orientation;
    }
    // Posted after the lock is dropped, because an observer that calls GetOrientation would
    // otherwise deadlock on the non-recursive mutex.
    if (post)
        NotificationCenter::GetDefault().Post(kUIDeviceOrientationDidChangeNotification, this);
}

void Device::ResetForTests()
{
    Device& device = GetCurrent();
    std::lock_guard<std::mutex> lock(device.m_Mutex);
    device.m_SystemVersion = kDefaultSystemVersion;
    device.m_Orientation = kDeviceOrientationPortrait;
    device.m_GeneratingCount = 0;
    device.m_UserInterfaceIdiom = 0;
}

// Walks both strings together, taking digit runs whole and other characters one by one; the first
// difference decides.
int CompareVersionStrings(const std::string& a, const std::string& b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        if (IsDigit(a[i]) && IsDigit(b[j]))
        {
            // Compared as text without leading zeros, so runs longer than any integer still order.
            size_t endA = i;
            while (endA < a.size() && IsDigit(a[endA]))
                ++endA;
            size_t endB = j;
            while (endB < b.size() && IsDigit(b[endB]))
                ++endB;
            // Stops at the last digit, so "007" becomes "7" while "0" stays "0" and a run is never
            // empty.
            while (i + 1 < endA && a[i] == '0')
                ++i;
            while (j + 1 < endB && b[j] == '0')
                ++j;
            const size_t lengthA = endA - i;
            const size_t lengthB = endB - j;
            // Without leading zeros the longer run is the larger number: "9" against "10" is 1
            // digit against 2, giving -1. Equal lengths can then be ordered as text.
            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;
            const int order = a.compare(i, lengthA, b, j, lengthB);
            if (order != 0)
                return order < 0 ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    // One string is used up and all before it matched, so the one with text left is greater:
    // "12.4.1" against "12.4" leaves ".1" and gives 1.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}
