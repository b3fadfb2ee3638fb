#pragma once

#include "tests/Model/SharedStoreTest.h"

namespace rules {

using StoreTest = SharedStoreTest;

} // namespace rules
