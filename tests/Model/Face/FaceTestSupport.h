#pragma once

#include <QDir>
#include <QString>

namespace face_test {

} // namespace face_test
