#pragma once

class QObject;

namespace ZLObjectExtensions {

// Sets each property the object's own class declares (not its base classes') to nothing: a
// resettable property is reset, any other takes its type's default value.
void resetObject(QObject *object);

} // namespace ZLObjectExtensions
