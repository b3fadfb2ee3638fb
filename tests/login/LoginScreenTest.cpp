#include "LoginTestSupport.h"

namespace logintest {
namespace {
} // namespace
} // namespace logintest
