#pragma once

#include "ZLUserBase.h"

// The signed-in user; at most one is stored.
class ZLUser : public ZLUserBase
{
};
