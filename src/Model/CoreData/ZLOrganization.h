#pragma once

#include "ZLOrganizationBase.h"

// The publisher server the client talks to; at most one is stored.
class ZLOrganization : public ZLOrganizationBase
{
};
