#pragma once

namespace platform {

// Without TZ, the C library looks at /etc/localtime again for every local-time conversion,
// which makes reading thousands of dates (a sort on a date column) several times slower. Naming
// that same file in TZ lets it read the zone once. Call at the very start of main(), before any
// thread starts; a TZ that is already set is left alone. A change of the system's zone while
// the app runs is then seen at the next start.
void cacheLocalTimeZone();

} // namespace platform
