// The yardstick of start-up: a bare widgets window at the app's tablet size showing one label,
// which prints the milliseconds to its first painted frame and quits, as the app does with
// --quit-after-first-frame.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <QTimer>

#include <cstdio>

// As the app's: where an instruction counter stops.
extern "C" __attribute__((noinline, used)) void zenlark_first_frame_drawn()
{
    asm volatile("");
}

namespace {

// The shared objects mapped now, each once, as the app counts them with --list-mapped-libraries.
qsizetype mappedLibraryCount()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QStringList libraries;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        const QString path = slash < 0 ? QString() : QString::fromLocal8Bit(line.mid(slash));
        if (path.contains(QLatin1String(".so")) && !libraries.contains(path))
            libraries.append(path);
    }
    return libraries.size();
}

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer &sinceStart) : m_sinceStart(sinceStart) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [elapsed = m_sinceStart] {
                zenlark_first_frame_drawn();
                std::printf("first frame after %lld ms\n", static_cast<long long>(elapsed.elapsed()));
                std::printf("mapped libraries: %lld\n", static_cast<long long>(mappedLibraryCount()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QElapsedTimer m_sinceStart;
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Zenlark"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(768, 1024);
    FirstPaint watch(sinceStart);
    label.installEventFilter(&watch);
    label.show();
    return app.exec();
}
