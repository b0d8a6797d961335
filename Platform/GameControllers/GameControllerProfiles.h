#pragma once

// A button or trigger: its analog value (0..1) and whether it counts as pressed.
struct GameControllerButton
{
    float value = 0.0f;
    bool pressed = false;

    void Press(float amount = 1.0f)
    {
        value = amount;
        pressed = amount > 0.0f;
    }
    void Release() { Press(0.0f); }
};

// A direction pad or thumbstick: two axes (-1..1, y up) and the four directions as buttons.
struct GameControllerDirectionPad
{
    float x = 0.0f;
    float y = 0.0f;
    GameControllerButton up, down, left, right;
};

// The extended profile: two sticks, triggers, shoulders, the pad and the four face buttons.
struct ExtendedGamepad
{
    GameControllerDirectionPad dpad, leftThumbstick, rightThumbstick;
    GameControllerButton buttonA, buttonB, buttonX, buttonY;
    GameControllerButton leftShoulder, rightShoulder, leftTrigger, rightTrigger;
};

// The basic profile: the pad, shoulders and face buttons only.
struct BasicGamepad
{
    GameControllerDirectionPad dpad;
    GameControllerButton buttonA, buttonB, buttonX, buttonY;
    GameControllerButton leftShoulder, rightShoulder;
};

struct GameControllerVector
{
    double x = 0.0, y = 0.0, z = 0.0;
};

// A controller's motion: gravity and user acceleration always; attitude and rotation rate only
// where the controller measures them. Older systems do not answer hasAttitudeAndRotationRate at all.
struct GameControllerMotion
{
    GameControllerVector gravity;
    GameControllerVector userAcceleration;
    GameControllerVector rotationRate;
    double attitude[4] = {0.0, 0.0, 0.0, 1.0};
    bool answersHasAttitudeAndRotationRate = true;
    bool hasAttitudeAndRotationRate = true;
};
