#pragma once

#include <QString>

namespace kit {

// Posted (the object: the screen) once a change of the screen's orientation has been laid out.
inline const QString ScreenOrientationDidChangeNotification = QStringLiteral("ZLScreenOrientationDidChangeNotification");

} // namespace kit
