#pragma once

#include "ZLAppIconBase.h"

// A glyph of an icon font drawn on a coloured shape: an application's, a survey's or a column's
// icon.
class ZLAppIcon : public ZLAppIconBase
{
};
