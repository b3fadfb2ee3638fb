// Pins the time zone and the ICU locale of a test executable before anything reads them, so
// the date cases cross a daylight-saving change and the number cases have "." and ",". Test
// executables that need it compile this file in.

#include <unicode/locid.h>

#include <cstdlib>
#include <ctime>

namespace {

const bool pinned = [] {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    return U_SUCCESS(status);
}();

} // namespace
