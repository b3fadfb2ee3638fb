#pragma once

#include "ZLDetailedMapBase.h"

// A map beside a linked grid: selecting a place shows the grid rows with the same key.
class ZLDetailedMap : public ZLDetailedMapBase
{
};
