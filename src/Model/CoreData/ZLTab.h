#pragma once

#include "ZLTabBase.h"

// One page of a report: its title, position and template.
class ZLTab : public ZLTabBase
{
};
