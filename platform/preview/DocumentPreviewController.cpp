#include "platform/preview/DocumentPreviewController.h"

#include "platform/preview/PdfViewer.h"
#include "platform/preview/VideoPlayer.h"

#include "platform/foundation/Log.h"
#include "platform/kit/View.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPainter>
#include <QStringDecoder>
#include <QUrl>
#include <QVBoxLayout>

namespace preview {

namespace {

QMutex g_openerMutex;
std::function<bool(const QString &)> &desktopOpener()
{
    static std::function<bool(const QString &)> opener;
    return opener;
}

bool openOnDesktop(const QString &path)
{
    std::function<bool(const QString &)> opener;
    {
        QMutexLocker lock(&g_openerMutex);
        opener = desktopOpener();
    }
    if (opener)
        return opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The picture as large as fits, whole and centred; never larger than it is.
class FittedImageView : public QWidget
{
public:
    FittedImageView(QImage image, QWidget *parent) : QWidget(parent), m_image(std::move(image)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QSizeF size = m_image.size();
        if (size.width() > width() || size.height() > height())
            size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QString DocumentPreviewController::normalizedMimeType(const QString &mimeType)
{
    return mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
}

DocumentPreviewController::Kind DocumentPreviewController::kindForMimeType(const QString &mimeType)
{
    const QString type = normalizedMimeType(mimeType);
    if (type == QLatin1String("application/pdf"))
        return Kind::Pdf;
    if (type == QLatin1String("image/png") || type == QLatin1String("image/jpeg") || type == QLatin1String("image/bmp"))
        return Kind::Image;
    if (type == QLatin1String("text/plain"))
        return Kind::Text;
    if (type.startsWith(QLatin1String("video/")))
        return Kind::Video;
    return Kind::Other;
}

DocumentPreviewController::DocumentPreviewController(const QString &path, const QString &mimeType)
    : m_path(path)
    , m_mimeType(normalizedMimeType(mimeType))
    , m_kind(kindForMimeType(mimeType))
{
    setTitle(QFileInfo(path).fileName());
    setModalPresentationStyle(kit::ModalPresentationStyle::FullScreen);
}

void DocumentPreviewController::setDesktopOpener(std::function<bool(const QString &)> opener)
{
    QMutexLocker lock(&g_openerMutex);
    desktopOpener() = std::move(opener);
}

void DocumentPreviewController::loadView()
{
    auto *root = new QWidget;
    root->setAutoFillBackground(true);
    kit::view::setBackgroundColor(root, Qt::white);
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(root);
    bar->setFixedHeight(44);
    kit::view::setBackgroundColor(bar, QColor(247, 247, 247));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 0, 12, 0);
    auto *name = new QLabel(title(), bar);
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto *doneButton = new QPushButton(QStringLiteral("Done"), bar);
    doneButton->setFlat(true);
    kit::view::setAccessibilityIdentifier(doneButton, QStringLiteral("preview-done"));
    QObject::connect(doneButton, &QPushButton::clicked, doneButton, [this] { done(); });
    barLayout->addWidget(name, 1);
    barLayout->addWidget(doneButton);
    layout->addWidget(bar);

    m_content = makeContent(root);
    layout->addWidget(m_content, 1);
    setView(root);
}

QWidget *DocumentPreviewController::makeContent(QWidget *parent)
{
    switch (m_kind) {
    case Kind::Pdf: {
        PdfViewer *viewer = nullptr;
        if (const platform::Error error = platform::modules::load(PdfViewer::ModuleName, PdfViewer::Facility, viewer)) {
            ZLOG_WARNING(error.localizedDescription());
            return makeOpenWith(parent, error.localizedDescription());
        }
        QString failure;
        if (QWidget *view = viewer->newPdfView(m_path, parent, &failure))
            return view;
        return makeOpenWith(parent, failure);
    }
    case Kind::Image: {
        QImageReader reader(m_path);
        reader.setAutoTransform(true);
        // A small file may announce a picture of many gigapixels; the limit refuses it before
        // any memory is taken.
        reader.setAllocationLimit(kImageAllocationLimitMB);
        const QImage image = reader.read();
        if (image.isNull())
            return makeOpenWith(parent, QStringLiteral("The picture could not be read."));
        return new FittedImageView(image, parent);
    }
    case Kind::Text: {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return makeOpenWith(parent, QStringLiteral("The file could not be read."));
        const QByteArray bytes = file.read(kTextLimitBytes);
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder(bytes);
        if (decoder.hasError())
            text = QString::fromLatin1(bytes);
        auto *edit = new QPlainTextEdit(parent);
        edit->setReadOnly(true);
        edit->setPlainText(text);
        edit->setFrameShape(QFrame::NoFrame);
        return edit;
    }
    case Kind::Video: {
        VideoPlayer *player = nullptr;
        if (const platform::Error error = platform::modules::load(VideoPlayer::ModuleName, VideoPlayer::Facility, player)) {
            ZLOG_WARNING(error.localizedDescription());
            return makeOpenWith(parent, error.localizedDescription());
        }
        QString failure;
        if (QWidget *view = player->newVideoView(m_path, parent, &failure))
            return view;
        return makeOpenWith(parent, failure);
    }
    case Kind::Other:
        break;
    }
    return makeOpenWith(parent, QStringLiteral("This file cannot be shown here."));
}

QWidget *DocumentPreviewController::makeOpenWith(QWidget *parent, const QString &message)
{
    m_failure = message;
    auto *panel = new QWidget(parent);
    auto *layout = new QVBoxLayout(panel);
    layout->addStretch(1);
    layout->addWidget(plainLabel(message, panel));
    auto *open = new QPushButton(QStringLiteral("Open with…"), panel);
    kit::view::setAccessibilityIdentifier(open, QStringLiteral("preview-open-with"));
    const QString path = m_path;
    QObject::connect(open, &QPushButton::clicked, open, [path] {
        if (!openOnDesktop(path))
            ZLOG_WARNING(QStringLiteral("No desktop application opened the file"));
    });
    layout->addWidget(open, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return panel;
}

void DocumentPreviewController::done()
{
    if (m_ended)
        return;
    m_ended = true;
    std::function<void()> didEnd = std::move(m_didEnd);
    m_didEnd = nullptr;
    if (presentingViewController())
        dismiss(true, didEnd);
    else if (didEnd)
        didEnd();
}

} // namespace preview
