#pragma once
#include <cstdint>
#include "Classes/VuruzViewControllerBase.h"

// A root controller held to one orientation (1 to 4); it tells the application controller so each
// time it is about to appear. The four fixed-orientation controllers differ only in that code.
class VuruzOrientationLockedViewController : public VuruzViewControllerBase
{
public:
    explicit VuruzOrientationLockedViewController(int32_t orientation) : m_Orientation(orientation) {}

    int32_t GetOrientation() const { return m_Orientation; }
    uint64_t SupportedInterfaceOrientations() const override { return 1u << m_Orientation; }
    // Reports the orientation before the inherited appearance runs.
    void ViewWillAppear(bool animated) override;

protected:
    ~VuruzOrientationLockedViewController() override = default;

private:
    int32_t m_Orientation;
};
