#pragma once

#include "ZLAppIconBase.h"

// A glyph of an icon font drawn on a coloured shape: an application's, a survey's or a column's
// icon. The survey side (`form`, other side `formIcon`) arrives with the survey model.
class ZLAppIcon : public ZLAppIconBase
{
};
