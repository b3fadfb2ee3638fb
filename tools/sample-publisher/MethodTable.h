#pragma once

#include <QString>

#include <optional>

namespace samplepublisher {

// The request purposes the app sends, with the method path each one is posted to. Purposes 11
// and 12 share one path, so the server cannot tell a parameter list from a search by the path.
struct Method
{
    int purpose;
    const char *path;
    const char *name;
};

// Every purpose from 0 to 20, in purpose order.
const Method *methods(int *count);

// The method path of a purpose, or none outside 0 to 20.
std::optional<QString> pathForPurpose(int purpose);

// The first purpose posted to a path (11 for the shared parameter-list path), or none.
std::optional<int> purposeForPath(const QString &path);

} // namespace samplepublisher
