#pragma once

// The entry functions of the fuzz targets. libFuzzer calls them through LibFuzzerMain.cpp (a clang
// build with ZENLARK_BUILD_FUZZERS on); the replay test calls them with every committed input. Each
// takes any bytes and must return without crashing, leaking or failing its own checks; a failed
// check aborts, which both libFuzzer and the replay report.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// PropertyList::fromData, then writing back what it read.
int readPropertyList(const uint8_t *data, size_t size);
// InterfaceDocumentLoader::load, then laying out the card it built. Needs a QApplication.
int loadInterfaceDocument(const uint8_t *data, size_t size);
// ZLConditionEvaluator::leadingNumber of the bytes as Latin-1 text, checked against strtod in the
// C locale.
int readLeadingNumber(const uint8_t *data, size_t size);
// FileSecureBackend reading a store file: the first byte chooses whether the rest is the file as it
// stands or the entries sealed with the store's key (so that the entry reader is reached too).
int readSecureStoreFile(const uint8_t *data, size_t size);

} // namespace fuzz
