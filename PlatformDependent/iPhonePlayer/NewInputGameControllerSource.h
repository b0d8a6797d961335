#pragma once
#include <functional>
#include <vector>

// What the game-controller devices of the new input system need of the controller framework: the
// connected controllers, their profile's elements and the framework's change and pause handlers.
enum class GameControllerElement
{
    kButtonA,
    kButtonB,
    kButtonX,
    kButtonY,
    kLeftShoulder,
    kRightShoulder,
    kLeftTrigger,
    kRightTrigger,
    kDirectionPad,
    kLeftStick,
    kRightStick,
    kPause,
};

struct GameControllerButtonValue
{
    bool pressed;
    float value;
};

// A button fills `button`; the direction pad its four sub-buttons; a stick x and y.
struct GameControllerElementValue
{
    GameControllerButtonValue button;
    GameControllerButtonValue up;
    GameControllerButtonValue down;
    GameControllerButtonValue left;
    GameControllerButtonValue right;
    float x;
    float y;
};

class NewInputGameController
{
public:
    typedef std::function<void(GameControllerElement)> ValueChangedHandler;
    typedef std::function<void()> PausedHandler;

    virtual ~NewInputGameController();
    // Null when the controller reports none.
    virtual const char* GetVendorName() const = 0;
    virtual bool HasExtendedProfile() const = 0;
    virtual bool HasBasicProfile() const = 0;
    virtual GameControllerElementValue GetElementValue(GameControllerElement element) const = 0;
    virtual void SetValueChangedHandler(ValueChangedHandler handler) = 0;
    virtual void SetPausedHandler(PausedHandler handler) = 0;
};

// The framework's list of connected controllers; connections are announced through the default
// notification centre under the framework's two notification names.
class NewInputGameControllerSource
{
public:
    virtual ~NewInputGameControllerSource();
    virtual std::vector<NewInputGameController*> GetControllers() const = 0;
};

constexpr const char* kGameControllerDidConnectNotification = "GCControllerDidConnectNotification";
constexpr const char* kGameControllerDidDisconnectNotification = "GCControllerDidDisconnectNotification";

// Null (the default) stands for a missing framework. Not owned.
void SetNewInputGameControllerSource(NewInputGameControllerSource* source);
NewInputGameControllerSource* GetNewInputGameControllerSource();
