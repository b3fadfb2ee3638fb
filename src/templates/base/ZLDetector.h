#pragma once

#include "platform/foundation/Error.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class ZLDetector;

// What a detector tells of one link. Every report arrives on the main queue.
class MimeDetectorDelegate
{
public:
    virtual ~MimeDetectorDelegate() = default;
    virtual void mimeDetectorDidStartDetecting(ZLDetector *) {}
    // Sent as a download begins.
    virtual void mimeDetectorDidStartDownloadFile(ZLDetector *) {}
    // Bytes so far over bytes announced; not sent while the server announces no length.
    virtual void mimeDetectorDidProgress(ZLDetector *, float /*progress*/) {}
    // A page (no type, no file, false) or a downloaded file (its type, the local file, true).
    virtual void mimeDetectorDidFinishWithMimeType(ZLDetector *, const QString & /*mimeType*/, const QUrl & /*url*/,
                                                   bool /*isFile*/)
    {
    }
    // The detection or the download failed, or the file could not be put in place.
    virtual void mimeDetectorDidFail(ZLDetector *, const platform::Error & /*error*/) {}
};

// What a cell shows for a link: its host name, and the glyph of the cloud-storage service it
// points into (OneDrive or Dropbox) or the plain link icon. Those operations are class-level and
// stateless and draw on images only, so they may run on any thread, several at a time. An
// instance finds out what a link points at (main thread).
class ZLDetector
{
public:
    enum class CompanyName { dropBox = 0, oneDrive = 1 };

    // Linked-file detection: one link at a time. Its reply's MIME type decides: a PNG image or
    // a PDF document is downloaded into the documents folder as "temp." plus the subtype and
    // handed over as a file; any other type is reported as a page. Only http and https links
    // are requested, with no credentials. A released detector reports nothing more about a
    // detection still waiting for its reply.
    ZLDetector();
    ~ZLDetector();
    ZLDetector(const ZLDetector &) = delete;
    ZLDetector &operator=(const ZLDetector &) = delete;

    // Held weakly (the owner outlives its detector or clears it).
    MimeDetectorDelegate *mimeDelegate() const;
    void setMimeDelegate(MimeDetectorDelegate *delegate);
    void startDetectingForFile(const QUrl &url);
    // The MIME types downloaded, matched exactly.
    static QStringList downloadableMimes();
    // "temp." and the rest of the type after its last "/", or "tempfile.txt" for none.
    static QString temporaryFileNameForMime(const QString &mimeType);
    // The type of a Content-Type value: before any parameters, trimmed; null when absent.
    static QString mimeTypeOfContentType(const QString &contentType);

    // The link's host; when the text does not read as a link with a host, the host of "//" and
    // the text (so a bare host with a path reads as a host); when that fails too, the text
    // itself. A null text gives a null text.
    static QString hostNameForUrl(const QString &link);
    // The service a web link points into: its parsed host, letter case aside, is one of the
    // service's hosts or a subdomain of one. Text elsewhere in the link (a path, a query, a
    // host that only begins with the service's name) never counts. OneDrive is tested first.
    static std::optional<CompanyName> companyForUrl(const QString &link);
    // The service glyph for a service link; the package image "url_icon" for any other link,
    // for none, and where the service font ("social") that draws the glyphs is not installed.
    static QImage companyIconForUrl(const QString &link);
    // The same for grid items, whose plain icon is "grid_url_icon" (else "url_icon").
    static QImage companyIconForUrlGrid(const QString &link);
    // One glyph (or a few) of the skin's symbol font, black on a transparent 32-point square.
    static QImage imageFromZLFontForUnicode(const QString &text);
    // How many kinds of characters the text holds, of digits, upper-case letters, lower-case
    // letters and everything else (0 to 4).
    static int numberOfCharacterSetsInString(const QString &text);

    // Whether the installed service font draws the glyph.
    static bool hasServiceGlyph(QChar glyph);
    // The glyph of the font drawn as the icons are: 200 points shrunk to fit the width.
    static QImage glyphImage(const QString &fontFamily, const QString &text);

private:
    void downloadFile(const QUrl &url, quint64 generation);
    struct DetectionState;
    std::shared_ptr<DetectionState> m_state;
};
