#include "Modules/VuruzWebRequest/Public/WebConnectionServices.h"

namespace
{
WebConnectionServices s_Services = {};
} // namespace

void SetWebConnectionServices(const WebConnectionServices& services)
{
    s_Services = services;
}

const WebConnectionServices& GetWebConnectionServices()
{
    return s_Services;
}
