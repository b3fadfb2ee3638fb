#pragma once

#include "ZLMapBase.h"

// A map template: where each row's place, title, category and marker colour come from.
class ZLMap : public ZLMapBase
{
};
