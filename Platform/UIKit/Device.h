#pragma once
#include <cstdint>
#include <mutex>
#include <string>

enum : int64_t
{
    kDeviceOrientationUnknown = 0,
    kDeviceOrientationPortrait = 1,
    kDeviceOrientationPortraitUpsideDown = 2,
    kDeviceOrientationLandscapeLeft = 3,
    kDeviceOrientationLandscapeRight = 4,
    kDeviceOrientationFaceUp = 5,
    kDeviceOrientationFaceDown = 6,
};

// The device as the application sees it: OS version and physical orientation. Stand-in settings
// describe an iPhone on OS 13.0 held upright.
class Device
{
public:
    static Device& GetCurrent();

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    std::string GetSystemName() const { return "iOS"; }
    std::string GetModel() const { return "iPhone"; }
    std::string GetSystemVersion() const;
    void SetSystemVersion(std::string version);
    // The interface idiom: 0 phone, 1 pad.
    int64_t GetUserInterfaceIdiom() const { return m_UserInterfaceIdiom; }
    void SetUserInterfaceIdiom(int64_t idiom) { m_UserInterfaceIdiom = idiom; }

    // Nested: notifications stop when every begin has its end.
    void BeginGeneratingDeviceOrientationNotifications();
    void EndGeneratingDeviceOrientationNotifications();
    bool IsGeneratingDeviceOrientationNotifications() const;
    // Unknown unless orientation notifications are being generated, as on the device.
    int64_t GetOrientation() const;
    // Stand-in for the sensor: a change posts kUIDeviceOrientationDidChangeNotification (object = this
    // device) while notifications are being generated.
    void SetOrientation(int64_t orientation);

    static void ResetForTests();

private:
    Device();

    mutable std::mutex m_Mutex;
    std::string m_SystemVersion;
    int64_t m_Orientation;
    int m_GeneratingCount;
    int64_t m_UserInterfaceIdiom = 0;
};

// -1, 0 or 1, comparing runs of digits as numbers ("9.1" < "10.0", "12.4.1" > "12.4", "9" < "9.1").
int CompareVersionStrings(const std::string& a, const std::string& b);
