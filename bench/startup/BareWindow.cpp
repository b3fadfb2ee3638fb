// The yardstick of start-up: a bare widgets window at the app's tablet size showing one label,
// which prints the milliseconds to its first painted frame and quits, as the app does with
// --quit-after-first-frame.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer &sinceStart) : m_sinceStart(sinceStart) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [elapsed = m_sinceStart] {
                std::printf("first frame after %lld ms\n", static_cast<long long>(elapsed.elapsed()));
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
