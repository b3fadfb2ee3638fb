#pragma once

#include "ZLPhotoBase.h"

// A photo or signature image of a parameter.
class ZLPhoto : public ZLPhotoBase
{
};
