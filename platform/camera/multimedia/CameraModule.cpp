#include "platform/camera/Camera.h"

#include <QCamera>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <memory>

namespace {

class CaptureWindow : public QWidget
{
public:
    CaptureWindow(QWidget *parent, std::function<void(const QImage &)> done)
        : QWidget(parent, Qt::Dialog), m_done(std::move(done))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowModality(Qt::WindowModal);
        setWindowTitle(QStringLiteral("Camera"));
        auto *video = new QVideoWidget(this);
        auto *take = new QPushButton(QStringLiteral("Take Photo"), this);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(cancel);
        buttons->addStretch();
        buttons->addWidget(take);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(video, 1);
        layout->addLayout(buttons);
        resize(640, 520);

        m_camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
        m_capture = new QImageCapture(this);
        m_session.setCamera(m_camera);
        m_session.setImageCapture(m_capture);
        m_session.setVideoOutput(video);
        connect(m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage &image) { answer(image); });
        connect(m_capture, &QImageCapture::errorOccurred, this, [this] { answer(QImage()); });
        connect(m_camera, &QCamera::errorOccurred, this, [this] { answer(QImage()); });
        connect(take, &QPushButton::clicked, this, [this] {
            if (m_capture->isReadyForCapture())
                m_capture->capture();
        });
        connect(cancel, &QPushButton::clicked, this, [this] { answer(QImage()); });
        m_camera->start();
    }

    ~CaptureWindow() override { answer(QImage()); }

private:
    void answer(const QImage &image)
    {
        auto done = std::exchange(m_done, nullptr);
        if (!done)
            return;
        if (m_camera)
            m_camera->stop();
        done(image);
        close();
    }

    std::function<void(const QImage &)> m_done;
    QMediaCaptureSession m_session;
    QCamera *m_camera = nullptr;
    QImageCapture *m_capture = nullptr;
};

class MultimediaCameraCapture : public platform::camera::CameraCapture
{
public:
    bool hasCamera() override { return !QMediaDevices::videoInputs().isEmpty(); }

    QWidget *newCaptureWindow(QWidget *parent, std::function<void(const QImage &)> done) override
    {
        return new CaptureWindow(parent, std::move(done));
    }
};

} // namespace

ZENLARK_MODULE(camera, MultimediaCameraCapture)
