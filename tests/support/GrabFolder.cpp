// Where screen tests put the pictures people look at: one folder per test executable, made by
// the test support itself, so a fresh machine and two runs side by side need nothing prepared.

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

namespace tests {

QString grabFolder()
{
    static const QString folder = [] {
        QString root = qEnvironmentVariable("ZENLARK_GRAB_DIR");
        if (root.isEmpty()) {
            // The build tree is the nearest folder above the executable that holds CMake's cache;
            // found at run time, so a build of another checkout never writes into this one's.
            QDir dir(QCoreApplication::applicationDirPath());
            QString buildRoot = dir.absolutePath();
            do {
                if (dir.exists(QStringLiteral("CMakeCache.txt"))) {
                    buildRoot = dir.absolutePath();
                    break;
                }
            } while (dir.cdUp());
            root = buildRoot + QStringLiteral("/grabs/")
                   + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        }
        QDir().mkpath(root);
        return QDir(root).absolutePath();
    }();
    return folder;
}

QString grabPath(const QString &name)
{
    return grabFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
}

::testing::AssertionResult saveGrab(const QImage &image, const QString &name)
{
    const QString path = grabPath(name);
    if (image.isNull())
        return ::testing::AssertionFailure() << "grab " << path.toStdString() << ": the image is empty";
    if (!QFileInfo(grabFolder()).isDir())
        return ::testing::AssertionFailure() << "grab " << path.toStdString() << ": cannot make the folder "
                                             << grabFolder().toStdString();
    QImageWriter writer(path, "PNG");
    if (!writer.write(image))
        return ::testing::AssertionFailure() << "grab " << path.toStdString() << ": "
                                             << writer.errorString().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace tests
