#pragma once

#include "ZLSearchSourceBase.h"

// The text search behind a parameterized list: the name the server expects and the last text.
class ZLSearchSource : public ZLSearchSourceBase
{
};
