#pragma once

#include <QImage>
#include <QString>

#include <optional>

// What a cell shows for a link: its host name, and the glyph of the cloud-storage service it
// points into (OneDrive or Dropbox) or the plain link icon. Class-level and stateless; every
// operation draws on images only, so it may run on any thread, several at a time.
class ZLDetector
{
public:
    enum class CompanyName { dropBox = 0, oneDrive = 1 };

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
};
