#pragma once

#include "ZLNewsBase.h"

// A news feed template: which columns give headline, link, date, body and category.
class ZLNews : public ZLNewsBase
{
};
