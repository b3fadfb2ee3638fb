#pragma once

#include "platform/kit/ViewController.h"

#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace preview {

// The document preview of a downloaded file: PDF in Qt PDF's view (a module loaded at the first
// PDF), images read with their orientation applied and a memory limit, plain text read-only,
// video through the desktop's player; every other kind offers the desktop's "Open with…". It
// fills the window; "Done" closes it, after which `didEndPreview` runs (the owner deletes the
// file there); "Share" opens the share sheet with the file.
class DocumentPreviewController : public kit::ViewController
{
public:
    enum class Kind { Pdf, Image, Text, Video, Other };

    // The kind a MIME type is shown as; compared lower-cased and without parameters.
    static Kind kindForMimeType(const QString &mimeType);
    // "Application/PDF; charset=x" reads "application/pdf".
    static QString normalizedMimeType(const QString &mimeType);
    // The largest image the preview decodes, in megabytes of pixels; larger ones are refused.
    static constexpr int kImageAllocationLimitMB = 256;
    // The most text shown; a longer file shows its beginning.
    static constexpr qint64 kTextLimitBytes = 4 * 1024 * 1024;

    DocumentPreviewController(const QString &path, const QString &mimeType);

    QString path() const { return m_path; }
    Kind kind() const { return m_kind; }
    void setDidEndPreview(std::function<void()> didEnd) { m_didEnd = std::move(didEnd); }

    // What the preview shows, once the view is loaded: the PDF view, the image, the text view
    // or the "Open with…" panel; and the message shown when the file could not be read.
    QWidget *contentView() const { return m_content; }
    QString failureText() const { return m_failure; }
    // The desktop opener ("Open with…"); tests replace it.
    static void setDesktopOpener(std::function<bool(const QString &path)> opener);

    void loadView() override;
    // Closes the preview; `didEndPreview` runs once it is gone.
    void done();
    // The share sheet with the file, from the share button.
    void share();
    QPushButton *shareButton() const { return m_shareButton; }

private:
    QWidget *makeContent(QWidget *parent);
    QWidget *makeOpenWith(QWidget *parent, const QString &message);

    QString m_path;
    QString m_mimeType;
    Kind m_kind;
    std::function<void()> m_didEnd;
    QPointer<QWidget> m_content;
    QPointer<QPushButton> m_shareButton;
    QString m_failure;
    bool m_ended = false;
};

} // namespace preview
