#pragma once

#include "ZLDepartmentBase.h"

// A department of an employee directory and its colour.
class ZLDepartment : public ZLDepartmentBase
{
};
