#pragma once
#include "Classes/VuruzViewControllerBase.h"

// The root controller of an auto-rotating player: it supports what scripts allow.
class VuruzDefaultViewController : public VuruzViewControllerBase
{
public:
    // A player that does not auto-rotate must not use this controller: a programming error.
    uint64_t SupportedInterfaceOrientations() const override;

protected:
    ~VuruzDefaultViewController() override = default;
};
