#pragma once

#include <QImage>
#include <QString>

// What a list row shows for a link: its host name and the icon of the cloud-storage service it
// points into (OneDrive or Dropbox), or the plain link icon. Both may run on any thread, several
// at a time: they keep no state and draw on images only, never on widgets.
namespace linkicons {

// The link's host; when the text does not read as a link with a host, the host of "//" and the
// text (so a bare host with a path reads as a host); when that fails too, the text itself. A
// null text gives a null text.
QString hostNameForUrl(const QString &link);

// The service glyph, black on a transparent 32 by 32 point picture, for a OneDrive link (tested
// first) or a Dropbox link; the package image "url_icon" for any other link, for none, and
// where the service font ("social") that draws the glyphs is not installed.
QImage companyIconForUrl(const QString &link);

// Whether the installed service font draws the glyph.
bool hasServiceGlyph(QChar glyph);

// The glyph alone, drawn as the service icon is; for the tests and the artwork tool.
QImage serviceGlyphImage(QChar glyph);

} // namespace linkicons
