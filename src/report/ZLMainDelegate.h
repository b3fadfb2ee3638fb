#pragma once

#include "ui/ZLMainDelegate.h"
