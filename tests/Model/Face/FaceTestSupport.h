#pragma once

#include <QDir>
#include <QString>

namespace face_test {

// Where the pictures a person looks at go.
inline QString grabPath(const QString &name)
{
    QDir().mkpath(QStringLiteral("/tmp/face-grabs"));
    return QStringLiteral("/tmp/face-grabs/") + name + QStringLiteral(".png");
}

} // namespace face_test
