#pragma once

#include "ZLSocialNetworkBase.h"

// A link offered on a person card of an employee directory.
class ZLSocialNetwork : public ZLSocialNetworkBase
{
};
