/*
 * Converts between orientation numbers 1 to 4, rotations and view transforms. The numbers map to
 * 0, 180, 90 and -90 degrees in that order, and the lookup tables further down encode the same
 * mapping, so a change to one needs the other. Turning a view combines these pieces: the
 * controller's orientation is read from the screen, and the rotation from there to the target is
 * applied.
 */
#include "Classes/OrientationSupport.h"
#include <cfloat>
#include <cmath>
#include <cstdio>
#include "Classes/ShellAssert.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 57.29577951308232;
} // namespace

CGAffineTransform TransformForOrientation(int32_t orientation)
{
    switch (orientation)
    {
    case 2:
        return CGAffineTransformMakeRotation(kPi);
    case 3:
        return CGAffineTransformMakeRotation(kPi / 2);
    case 4:
        return CGAffineTransformMakeRotation(-kPi / 2);
    default:
        return CGAffineTransformIdentity;
    }
}

CGAffineTransform TransformBetweenOrientations(int32_t from, int32_t to)
{
    // Undoes the first rotation, then applies the second: from 3 to 4 is -90 and another -90, a
    // half turn.
    return CGAffineTransformConcat(CGAffineTransformInvert(TransformForOrientation(from)), TransformForOrientation(to));
}

int32_t ConvertToEngineOrientation(int32_t orientation)
{
    // Only numbers above 4 become 1; zero and negative values pass through.
    return orientation > 4 ? 1 : orientation;
}

int32_t ConvertToPlatformOrientation(int32_t orientation)
{
    return orientation > 4 ? 1 : orientation;
}

uint64_t OrientationMaskFromEngine()
{
    uint64_t mask = 0;
    for (int32_t orientation = 1; orientation <= 4; ++orientation)
        if (iPhonePlayerAutorotationAllowed(orientation))
            mask |= 1u << orientation;
    return mask;
}

int32_t InterfaceOrientationOfController(const ViewController* controller)
{
    // A controller without a view in a window has no screen: the origin reads as (0, 0).
    if (controller == nullptr || !controller->IsViewLoaded() ||
        const_cast<ViewController*>(controller)->GetView()->GetWindow() == nullptr)
        return 1;
    // Where the screen's origin lands in fixed coordinates reveals the rotation. On a 320 by 480
    // screen (0, 480) gives 4, (320, 0) gives 3 and (320, 480) gives 2.
    const CGPoint origin = Screen::GetMain().ConvertPointToFixedCoordinateSpace(CGPoint());
    const bool xAtZero = std::fabs(origin.x) < FLT_EPSILON, yAtZero = std::fabs(origin.y) < FLT_EPSILON;
    if (xAtZero && yAtZero)
        return 1;
    if (xAtZero)
        return 4;
    if (yAtZero)
        return 3;
    return 2;
}

int32_t EngineOrientationOfController(const ViewController* controller)
{
    return ConvertToEngineOrientation(InterfaceOrientationOfController(controller));
}

int32_t OrientationAfterTransform(int32_t current, const CGAffineTransform& transform)
{
    const float radians = std::atan2(static_cast<float>(transform.b), static_cast<float>(transform.a));
    // Rounding absorbs float error. A half turn may come out as 180 or -180, and both use the same
    // table.
    const int32_t rotDeg = static_cast<int32_t>(std::round(radians * kDegreesPerRadian));
    if (rotDeg == 0)
        return current;
    if (rotDeg != 90 && rotDeg != -90 && rotDeg != 180 && rotDeg != -180)
        SHELL_ASSERT_FAILURE("rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180",
                             "Classes/OrientationSupport", __LINE__);
    if (current < 1 || current > 4)
    {
        std::printf("rotation unhandled: %d\n", rotDeg);
        return current;
    }
    // Indexed by current - 1: from 1, +90 leads to 3, -90 to 4 and a half turn to 2.
    static const int32_t kQuarter[4] = {3, 4, 2, 1};
    static const int32_t kQuarterBack[4] = {4, 3, 1, 2};
    static const int32_t kHalf[4] = {2, 1, 4, 3};
    const int32_t* table = rotDeg == 90 ? kQuarter : rotDeg == -90 ? kQuarterBack : kHalf;
    return table[current - 1];
}

void OrientViewForController(const ViewController* controller, View* view, int32_t target)
{
    if (view == nullptr)
        return;
    const CGAffineTransform turn = TransformBetweenOrientations(EngineOrientationOfController(controller), target);
    // The change from the view's present transform, so it must be taken before SetTransform. For
    // an unturned 320 by 480 view going from 1 to 3 the bounds become 480 by 320; repeating the
    // call gives the identity and keeps them.
    const CGAffineTransform m = CGAffineTransformConcat(CGAffineTransformInvert(view->GetTransform()), turn);
    const CGSize size = view->GetBounds().size;
    view->SetTransform(turn);
    view->SetBounds(CGRectMake(0, 0, std::fabs(size.width * m.a + size.height * m.c),
                               std::fabs(size.width * m.b + size.height * m.d)));
}
