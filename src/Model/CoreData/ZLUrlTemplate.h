#pragma once

#include "ZLUrlTemplateBase.h"

// A web page template: a constant address or one taken from the rows.
class ZLUrlTemplate : public ZLUrlTemplateBase
{
};
