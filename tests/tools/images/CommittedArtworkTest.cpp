// The committed pictures are what the artwork generator draws: a picture changed by hand, or a
// drawing changed without writing its pictures again, shows here by name. Pixels are compared,
// not files: the drawing is deterministic, the PNG encoder's bytes need not be. They are compared
// premultiplied, as the drawing made them and as a screen blends them: a PNG holds colours divided
// by their alpha, and Qt's division rounds a half either way depending on which of its code paths
// the processor runs (127 or 128 for a premultiplied 3 at alpha 6), where both give the drawing's
// pixel back.

#include "tests/support/TestEnvironment.h"
#include "tools/images/Artwork.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace {

// How `committed` differs from `drawn`, or nothing when they are the same picture.
QString difference(const QImage &drawn, const QImage &committed)
{
    if (committed.isNull())
        return QStringLiteral("missing or unreadable");
    if (committed.size() != drawn.size())
        return QStringLiteral("%1 x %2 pixels, drawn %3 x %4")
            .arg(committed.width())
            .arg(committed.height())
            .arg(drawn.width())
            .arg(drawn.height());
    const QImage a = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = committed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++differing;
    return differing == 0 ? QString() : QStringLiteral("%1 of %2 pixels differ").arg(differing).arg(a.width() * a.height());
}

void expectCommitted(const std::vector<artwork::NamedImage> &images, const QString &folder)
{
    ASSERT_FALSE(images.empty());
    for (const artwork::NamedImage &entry : images) {
        ASSERT_FALSE(entry.image.isNull()) << entry.name.toStdString();
        const QString path = tests::sourcePath(folder + QLatin1Char('/') + entry.name);
        const QString found = difference(entry.image, QImage(path));
        EXPECT_TRUE(found.isEmpty()) << folder.toStdString() << '/' << entry.name.toStdString() << ": "
                                     << found.toStdString() << " (run zenlark-draw-images, see tools/images)";
    }
}

} // namespace

TEST(Artwork, CommittedPicturesAreTheGeneratorsOwn)
{
    expectCommitted(artwork::builtInImages(), QStringLiteral("resources/images"));
}

TEST(Artwork, CommittedSamplePublisherPicturesAreTheGeneratorsOwn)
{
    expectCommitted(artwork::samplePublisherImages(), QStringLiteral("samples/publisher/images"));
}

TEST(Artwork, ADrawingThatChangedIsCaught)
{
    std::vector<artwork::NamedImage> images = artwork::builtInImages();
    ASSERT_FALSE(images.empty());
    QImage changed = images.front().image;
    changed.setPixel(changed.width() / 2, changed.height() / 2, qRgba(1, 2, 3, 255));
    const QImage committed(tests::sourcePath(QStringLiteral("resources/images/") + images.front().name));
    EXPECT_EQ(difference(changed, committed).toStdString(),
              QStringLiteral("1 of %1 pixels differ").arg(changed.width() * changed.height()).toStdString());
}
