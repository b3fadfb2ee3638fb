// The app started to its login screen's first frame maps none of the heavy facilities'
// libraries, nor Qt's network layer, nor the secret service of a store kept in its file: they
// come with their modules, at first use.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct FirstFrame
{
    bool shown = false;
    QStringList libraries;
    QString output;
};

FirstFrame startToFirstFrame(const QString &modulePath)
{
    FirstFrame frame;
    QTemporaryDir home;
    if (!home.isValid())
        return frame;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZENLARK_HOME"), home.path());
    environment.insert(QStringLiteral("ZENLARK_SECURE_STORE"), QStringLiteral("file"));
    if (!modulePath.isNull())
        environment.insert(QStringLiteral("ZENLARK_MODULE_PATH"), modulePath);
    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(ZENLARK_APP), {QStringLiteral("--quit-after-first-frame"), QStringLiteral("--list-mapped-libraries")});
    if (!app.waitForFinished(60000)) {
        app.kill();
        app.waitForFinished();
        return frame;
    }
    frame.output = QString::fromLocal8Bit(app.readAllStandardOutput());
    for (const QString &line : frame.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("first frame after")))
            frame.shown = true;
        if (line.startsWith(QLatin1String("mapped library: ")))
            frame.libraries << line.mid(16);
    }
    return frame;
}

// The libraries of the heavy facilities, by the start of their file names.
const char *const kHeavyLibraries[] = {
    "libQt6WebEngineCore", "libQt6WebEngineWidgets", "libQt6WebChannel", "libQt6Qml", "libQt6Quick",
    "libQt6QuickWidgets", "libQt6Positioning", "libQt6PrintSupport", "libQt6Multimedia", "libQt6Charts",
    "libQt6Pdf", "libZXing",
    // The image metadata codec, and the interface documents' builder with Qt OpenGL behind it.
    "libexiv2", "libQt6UiTools", "libQt6OpenGL",
    // Sessions' network layer (the module network) and what it pulls in.
    "libQt6Network", "libgssapi_krb5", "libkrb5",
    // The secure store's secret service (the module secret-service), on a start whose store is
    // the file.
    "libqt6keychain",
};

TEST(MappedLibraries, TheFirstFrameMapsNoHeavyFacility)
{
    const FirstFrame frame = startToFirstFrame(QString());
    ASSERT_TRUE(frame.shown) << frame.output.toStdString();
    // The listing itself works: the widgets library is there.
    ASSERT_TRUE(std::any_of(frame.libraries.begin(), frame.libraries.end(),
                            [](const QString &path) { return path.contains(QLatin1String("libQt6Widgets")); }))
        << frame.output.toStdString();
    for (const QString &path : frame.libraries) {
        const QString file = QFileInfo(path).fileName();
        for (const char *heavy : kHeavyLibraries)
            EXPECT_FALSE(file.startsWith(QLatin1String(heavy))) << "mapped at the first frame: " << path.toStdString();
        EXPECT_FALSE(file.startsWith(QLatin1String("zenlark-"))) << "a module loaded at start: " << path.toStdString();
    }
}

TEST(MappedLibraries, AnEmptyModuleFolderLeavesTheStartAsItIs)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const FirstFrame frame = startToFirstFrame(empty.path());
    EXPECT_TRUE(frame.shown) << frame.output.toStdString();
}

} // namespace
