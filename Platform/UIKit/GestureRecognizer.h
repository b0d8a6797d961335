#pragma once

// What the shell configures on the recognizers it attaches to its view; recognition itself comes
// with touch handling.
struct GestureRecognizer
{
    virtual ~GestureRecognizer() = default;

    bool delaysTouchesBegan = true;
    bool delaysTouchesEnded = true;
    bool cancelsTouchesInView = true;
    bool enabled = true;
};
