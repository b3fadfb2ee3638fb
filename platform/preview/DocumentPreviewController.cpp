/*
 * Shows one file full screen under a bar with "Done" and "Share". The constructor settles the kind
 * from the MIME type, `loadView` builds the bar, and `makeContent` picks the widget for that kind.
 * Whatever cannot be shown ends in `makeOpenWith`, which keeps the message and offers the
 * desktop's application instead. `done` ends the preview once and passes on the end callback, and
 * after that `share` does nothing. The desktop opener is shared by the whole process and has its
 * own mutex.
 */
#include "platform/preview/DocumentPreviewController.h"

#include "platform/preview/PdfViewer.h"
#include "platform/preview/VideoPlayer.h"

#include "platform/foundation/Log.h"
#include "platform/kit/ActivityViewController.h"
#include "platform/kit/PopoverPresentationController.h"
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

// Guards the function returned by `desktopOpener`; hold it for each read or replacement.
QMutex g_openerMutex;
std::function<bool(const QString &)> &desktopOpener()
{
    static std::function<bool(const QString &)> opener;
    return opener;
}

// Copies the opener under the lock and calls it after the lock is released, so a slow opener
// blocks nobody and one that calls `setDesktopOpener` does not deadlock. With no opener set, the
// desktop's own file association decides.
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

// The picture as large as fits inside a margin, whole and centred, never larger than it is:
// a sheet with a hairline edge and a soft shadow on a grey ground, so that a picture of a screen
// reads as a preview of a file and not as the screen itself.
class FittedImageView : public QWidget
{
public:
    static constexpr int Margin = 24;
    FittedImageView(QImage image, QWidget *parent) : QWidget(parent), m_image(std::move(image))
    {
        kit::view::setAccessibilityIdentifier(this, QStringLiteral("preview-picture"));
    }

    // Where the picture stands in the view.
    QRectF pictureRect() const
    {
        // At least 1 by 1, so a view narrower or lower than its two margins still gives a valid
        // size to scale into.
        const QSizeF room(std::max(1, width() - 2 * Margin), std::max(1, height() - 2 * Margin));
        QSizeF size = m_image.size();
        // Scales down only. In a view of 800 by 600 the room is 752 by 552; a picture of 1504 by
        // 552 becomes 752 by 276 and stands at (24, 162), while one of 100 by 100 keeps its size.
        if (size.width() > room.width() || size.height() > room.height())
            size.scale(room, Qt::KeepAspectRatio);
        return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(229, 229, 234));
        const QRectF target = pictureRect();
        painter.setPen(Qt::NoPen);
        // Six faint layers, the widest first, overlap most near the picture, so the shadow fades
        // outwards. Each is moved down by 2: at spread 6 it reaches 4 above the picture and 8
        // below it.
        for (int spread = 6; spread > 0; --spread) {
            painter.setBrush(QColor(0, 0, 0, 8));
            painter.drawRoundedRect(target.adjusted(-spread, -spread + 2, spread, spread + 2), spread, spread);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
        painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel outside the picture, so the line, 1 wide and centred on this path, runs
        // around the picture and covers none of it.
        painter.drawRect(target.adjusted(-0.5, -0.5, 0.5, 0.5));
    }

private:
    QImage m_image;
};

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Without this, QLabel guesses the format, and a message that looks like markup would be
    // rendered instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QString DocumentPreviewController::normalizedMimeType(const QString &mimeType)
{
    // Cuts at the first semicolon before trimming, so a space left in front of the parameters goes
    // too. An empty type stays empty and is shown as `Other`.
    return mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
}

DocumentPreviewController::Kind DocumentPreviewController::kindForMimeType(const QString &mimeType)
{
    // Exact names except for video, where each subtype counts. "image/gif" is therefore `Other`,
    // while "Video/MP4; codecs=x" is `Video`.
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
    // The title is set here because `loadView` copies it into the bar's label. The kind comes from
    // the MIME type alone; neither the file's extension nor its content is looked at.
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
    // A file name may contain characters that look like markup; it is shown literally.
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    auto *doneButton = new QPushButton(QStringLiteral("Done"), bar);
    doneButton->setFlat(true);
    kit::view::setAccessibilityIdentifier(doneButton, QStringLiteral("preview-done"));
    QObject::connect(doneButton, &QPushButton::clicked, doneButton, [this] { done(); });
    // The share button hands the file to the share sheet: saved where the user picks, or
    // opened in the desktop's application.
    m_shareButton = new QPushButton(QStringLiteral("Share"), bar);
    m_shareButton->setFlat(true);
    kit::view::setAccessibilityIdentifier(m_shareButton, QStringLiteral("preview-share"));
    QObject::connect(m_shareButton, &QPushButton::clicked, m_shareButton, [this] { share(); });
    barLayout->addWidget(doneButton);
    // The stretch gives the name the width the two buttons leave over.
    barLayout->addWidget(name, 1);
    barLayout->addWidget(m_shareButton);
    layout->addWidget(bar);

    // The content is made as a child of `root`, so it is deleted with the view; `m_content` is a
    // QPointer and turns null then.
    m_content = makeContent(root);
    layout->addWidget(m_content, 1);
    setView(root);
}

QWidget *DocumentPreviewController::makeContent(QWidget *parent)
{
    switch (m_kind) {
    case Kind::Pdf: {
        PdfViewer *viewer = nullptr;
        // A set error means the module did not load and `viewer` cannot be used. The preview still
        // opens, with the error's text above the "Open with…" button.
        if (const platform::Error error = platform::modules::load(PdfViewer::ModuleName, PdfViewer::Facility, viewer)) {
            ZLOG_WARNING(error.localizedDescription());
            return makeOpenWith(parent, error.localizedDescription());
        }
        // A second way to fail: the module is there but rejects this file, and its reason becomes
        // the panel's message.
        QString failure;
        if (QWidget *view = viewer->newPdfView(m_path, parent, &failure))
            return view;
        return makeOpenWith(parent, failure);
    }
    case Kind::Image: {
        QImageReader reader(m_path);
        // Has to be set before `read`, which applies the orientation stored in the file; a photo
        // taken sideways then stands upright.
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
        // Reads no more than the limit, so the size of the file does not decide how much memory is
        // used. The cut may fall inside a character of several bytes; the decoder holds such an
        // unfinished end back and does not count it as an error.
        const QByteArray bytes = file.read(kTextLimitBytes);
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder(bytes);
        // Bytes that are not valid UTF-8 turn the whole text to Latin-1, which has a character for
        // each byte and cannot fail. A lone byte 0xE9, for instance, is shown as "é".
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
        // The view comes back even for a video the player cannot decode, since that message
        // appears inside it; null here means the file could not be read.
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
    // Set only here, so `failureText` stays empty while the file itself is shown. A kind with no
    // viewer leaves its message here as well.
    m_failure = message;
    auto *panel = new QWidget(parent);
    auto *layout = new QVBoxLayout(panel);
    layout->addStretch(1);
    layout->addWidget(plainLabel(message, panel));
    auto *open = new QPushButton(QStringLiteral("Open with…"), panel);
    kit::view::setAccessibilityIdentifier(open, QStringLiteral("preview-open-with"));
    // The click handler holds its own copy of the path and does not reach into the controller.
    const QString path = m_path;
    QObject::connect(open, &QPushButton::clicked, open, [path] {
        if (!openOnDesktop(path))
            ZLOG_WARNING(QStringLiteral("No desktop application opened the file"));
    });
    layout->addWidget(open, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return panel;
}

void DocumentPreviewController::share()
{
    // Nothing happens after "Done", while another controller is already presented from this one,
    // or when the path is no longer a regular file. The second check keeps repeated clicks from
    // stacking sheets.
    if (m_ended || presentedViewController() || !QFileInfo(m_path).isFile())
        return;
    auto sheet = std::make_shared<kit::ActivityViewController>(QVariantList{QVariant(QUrl::fromLocalFile(m_path))},
                                                               std::vector<std::shared_ptr<kit::Activity>>{});
    // A popover from the share button on a tablet; on a phone the sheet rises from the bottom.
    if (kit::PopoverPresentationController *popover = sheet->popoverPresentationController()) {
        popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp);
        if (m_shareButton)
            popover->setSourceView(m_shareButton);
    }
    present(sheet, true);
}

void DocumentPreviewController::done()
{
    if (m_ended)
        return;
    // Set before the dismissal starts, so a second click on "Done" during the animation returns
    // early and the callback cannot run twice.
    m_ended = true;
    // Moved to a local first: the callback may let go of this controller, and must not be
    // destroyed with it while running. The member is then cleared explicitly, because a moved-from
    // std::function has no specified content.
    std::function<void()> didEnd = std::move(m_didEnd);
    m_didEnd = nullptr;
    // A presented preview hands the callback to `dismiss`. One that was never presented has
    // nothing to close, so the callback runs at once.
    if (presentingViewController())
        dismiss(true, didEnd);
    else if (didEnd)
        didEnd();
}

} // namespace preview
