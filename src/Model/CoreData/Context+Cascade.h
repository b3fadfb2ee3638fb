#pragma once

#include "platform/foundation/Error.h"

namespace platform::store {
class Context;
}

// Saves `context` when it has changes, then its parent chain, each on its own queue; stops at the
// first failure, whose error goes to `error`.
bool cascadeSave(platform::store::Context &context, platform::Error *error = nullptr);
