#pragma once

#include "ZLXibMappingBase.h"

// Binds one element of one card, found by its view tag, to a grid column or an action of the
// template that shows the card. With showsData off the element shows the column's caption.
class ZLXibMapping : public ZLXibMappingBase
{
};
