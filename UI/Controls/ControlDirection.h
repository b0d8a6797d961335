#pragma once
#include <cstdint>

// The direction in which a slider's or scrollbar's value grows, and the axis it lies on.
enum UIControlDirection : int32_t
{
    kDirectionLeftToRight = 0,
    kDirectionRightToLeft = 1,
    kDirectionBottomToTop = 2,
    kDirectionTopToBottom = 3,
};
enum UIControlAxis : int32_t
{
    kAxisHorizontal = 0,
    kAxisVertical = 1,
};

inline int32_t ControlDirection_Axis(int32_t direction)
{
    return direction == kDirectionLeftToRight || direction == kDirectionRightToLeft ? kAxisHorizontal : kAxisVertical;
}
inline bool ControlDirection_Reversed(int32_t direction)
{
    return direction == kDirectionRightToLeft || direction == kDirectionTopToBottom;
}
