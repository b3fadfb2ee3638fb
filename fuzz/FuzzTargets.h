#pragma once

// The entry functions of the fuzz targets. libFuzzer calls them through LibFuzzerMain.cpp (a clang
// build with ZENLARK_BUILD_FUZZERS on); the replay test calls them with every committed input. Each
// takes any bytes and must return without crashing, leaking or failing its own checks; a failed
// check aborts, which both libFuzzer and the replay report.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// PropertyList::fromData, then writing back what it read; a list not in the binary form is read
// through libplist too, and the two readers must agree.
int readPropertyList(const uint8_t *data, size_t size);
// InterfaceDocumentLoader::load with its builder module, then laying out the card it built. Needs
// a QApplication; a document refused because the module is missing aborts.
int loadInterfaceDocument(const uint8_t *data, size_t size);
// ZLConditionEvaluator::leadingNumber of the bytes as Latin-1 text, checked against strtod in the
// C locale.
int readLeadingNumber(const uint8_t *data, size_t size);
// FileSecureBackend reading a store file: the first byte chooses whether the rest is the file as it
// stands or the entries sealed with the store's key (so that the entry reader is reached too).
int readSecureStoreFile(const uint8_t *data, size_t size);
// A Content-Disposition value, the same bytes as UTF-8 and as UTF-16 through the download-name
// cleaner and the share sheet's and page links' stored names: each a plain last component of at
// most 200 bytes of whole characters, the same for both, that a file can be made under.
int cleanDownloadName(const uint8_t *data, size_t size);
// platform::net::percentDecoded of the bytes as Latin-1 and as UTF-8, checked against strict
// UTF-8 read by hand: the strict decoding or none.
int decodePercentEscapes(const uint8_t *data, size_t size);
// ContactStore::vCardBytes of a contact whose fields are the bytes as UTF-16, split at U+FFFE:
// UTF-8, CRLF lines of at most 75 octets folded between characters, no control character but
// HTAB in a value.
int writeVCard(const uint8_t *data, size_t size);
// The bytes as UTF-8 through the card's and the dashboard tile's mini-chart readers, then the
// chart module's view of what they read, built and painted: never more values, labels or colours
// than a chart holds, never more labels drawn than the chart is pixels wide. Needs a QApplication.
int readMiniChart(const uint8_t *data, size_t size);

} // namespace fuzz
