#pragma once

namespace platform::store {

// The codes of the store's errors, in storeErrorDomain() ("NSCocoaErrorDomain") but for
// InvalidModelError, which a model description that cannot be read answers ("ZLStoreErrorDomain").
enum StoreErrorCode : int {
    // The file could not be read or written (busy, failing disk, a statement that failed).
    FileReadError = 256,
    // The file is not a store (not a database, or damaged).
    InvalidFileError = 259,
    // The file could not be created.
    FileWriteError = 512,
    ValidationMultipleErrorsError = 1560,
    ValidationMissingMandatoryPropertyError = 1570,
    // An object the operation needs is not in the store (or the parent context) any more.
    ObjectNotFoundError = 133000,
    InvalidModelError = 134000,
    // The store cannot answer: a request it cannot run, or no store behind the context.
    StoreRequestError = 134060,
    NoModelError = 134070,
    StoreAlreadyAddedError = 134080,
    IncompatibleModelError = 134100,
    MigrationError = 134110,
};

} // namespace platform::store
