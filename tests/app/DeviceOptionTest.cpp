// The window stands for a tablet unless the command line or the environment asks for a phone;
// anything else is refused before a window opens.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Start
{
    QStringList arguments;
    QString environment; // ZENLARK_DEVICE, null for unset
    int exitCode;
    const char *device; // the profile the first frame reports; null where the start is refused
};

// Test lines name a case by its options and its environment.
void PrintTo(const Start &value, std::ostream *os)
{
    *os << (value.arguments.isEmpty() ? QStringLiteral("no option") : value.arguments.join(QLatin1Char(' '))).toStdString()
        << (value.environment.isNull() ? std::string(", no environment") : ", environment " + value.environment.toStdString());
}

class DeviceOption : public ::testing::TestWithParam<Start>
{
};

TEST_P(DeviceOption, ChoosesTheProfileOrRefusesTheStart)
{
    const Start &start = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZENLARK_HOME"), home.path());
    environment.insert(QStringLiteral("ZENLARK_SECURE_STORE"), QStringLiteral("file"));
    environment.remove(QStringLiteral("ZENLARK_DEVICE"));
    if (!start.environment.isNull())
        environment.insert(QStringLiteral("ZENLARK_DEVICE"), start.environment);
    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(ZENLARK_APP), QStringList{QStringLiteral("--quit-after-first-frame")} + start.arguments);
    ASSERT_TRUE(app.waitForFinished(60000)) << "the app did not quit";
    const QString output = QString::fromLocal8Bit(app.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(app.readAllStandardError());
    EXPECT_EQ(app.exitCode(), start.exitCode) << errors.toStdString();
    if (start.device) {
        EXPECT_TRUE(output.contains(QStringLiteral("device: %1,").arg(QLatin1String(start.device)))) << output.toStdString();
    } else {
        EXPECT_FALSE(output.contains(QLatin1String("first frame after"))) << output.toStdString();
        EXPECT_TRUE(errors.contains(QLatin1String("--device"))) << errors.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DeviceOption,
    ::testing::Values(Start{{}, QString(), 0, "tablet"},
                      Start{{QStringLiteral("--device"), QStringLiteral("phone")}, QString(), 0, "phone"},
                      Start{{QStringLiteral("--device"), QStringLiteral("tablet")}, QStringLiteral("phone"), 0, "tablet"},
                      Start{{}, QStringLiteral("phone"), 0, "phone"},
                      Start{{QStringLiteral("--device"), QStringLiteral("watch")}, QString(), 2, nullptr},
                      Start{{}, QStringLiteral("Phone"), 2, nullptr}));

} // namespace
