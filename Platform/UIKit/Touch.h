#pragma once
#include <cstdint>
#include <vector>
#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UIObject.h"

class View;

// One finger on the screen as the platform reports it: the same object for the life of the touch,
// its fields updated before each callback. Locations are in the view's points, top-left origin.
// Main thread only.
class Touch : public UIObject
{
public:
    enum Phase : int32_t
    {
        kBegan = 0,
        kMoved = 1,
        kStationary = 2,
        kEnded = 3,
        kCancelled = 4,
    };
    enum Type : int32_t
    {
        kDirect = 0,
        kIndirect = 1,
        kStylus = 2,
    };

    // Retains the view.
    explicit Touch(View* view);

    View* GetView() const { return m_View; }
    // A new location moves the old one to the previous location.
    void MoveTo(const CGPoint& location, double timestamp, Phase phase);
    CGPoint GetLocation() const { return m_Location; }
    CGPoint GetPreviousLocation() const { return m_PreviousLocation; }
    double GetTimestamp() const { return m_Timestamp; }
    Phase GetPhase() const { return m_Phase; }
    // The locations in another view of the same tree. The stand-in's precise locations are these.
    CGPoint GetLocationInView(const View* view) const;
    CGPoint GetPreviousLocationInView(const View* view) const;

    int32_t tapCount = 1;
    Type type = kDirect;
    double force = 0.0;
    double maximumPossibleForce = 0.0;
    double majorRadius = 0.0;
    double majorRadiusTolerance = 0.0;
    // A stylus's angles, in radians.
    double altitudeAngle = 0.0;
    double azimuthAngle = 0.0;

protected:
    ~Touch() override;

private:
    View* m_View;
    CGPoint m_Location;
    CGPoint m_PreviousLocation;
    double m_Timestamp = 0.0;
    Phase m_Phase = kBegan;
};

// The platform event of a touch callback: every touch currently on the screen, including the
// callback's own. Not owning.
struct TouchesEvent
{
    std::vector<Touch*> allTouches;
};
