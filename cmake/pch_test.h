// The Widgets header plus GoogleTest, shared by every test executable.
#pragma once
#ifdef __cplusplus
#include "pch_widgets.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif
