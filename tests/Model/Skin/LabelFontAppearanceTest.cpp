/*
 * Checks the helper that sets and reads the font and text colour of a label, for plain Qt labels
 * and for the kit's own. Each test with a label sets both values, reads them back through the
 * helper, and then renders the label to see that the colour really reaches the pixels. The last
 * test passes null labels.
 */
#include "Model/SkinFonts.h"
#include "Model/ZLLabelFontAppearance.h"
#include "platform/kit/Label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

namespace {

// Whether any pixel of the label, drawn on white, has the colour.
template <typename LabelType>
bool drawsInColour(LabelType &label, const QColor &colour)
{
    // A label outside a layout has no useful size yet; the size hint keeps the text from being
    // clipped.
    label.resize(label.sizeHint().expandedTo(QSize(120, 30)));
    QImage image(label.size(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, which could match the colour by chance.
    image.fill(Qt::white);
    label.render(&image);
    // The match is exact, and smoothed glyph edges blend with the white, so at least one pixel
    // must be fully covered by the text. The callers' large bold "WWWW" gives strokes thick enough
    // for that.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

TEST(LabelFontAppearance, PlainLabel_TakesAndAnswersTheFontAndTextColour)
{
    QLabel label(QStringLiteral("WWWW"));
    const QFont font = SkinFonts::systemFontOfSize(23, QFont::Bold);
    // Neither black nor white, so default text or the background cannot satisfy the pixel scan.
    const QColor colour(200, 10, 30);

    ZLLabelFontAppearance::setAppearanceFont(&label, font);
    ZLLabelFontAppearance::setAppearanceTextColor(&label, colour);

    EXPECT_EQ(label.font(), font);
    EXPECT_EQ(ZLLabelFontAppearance::appearanceFont(&label), font);
    EXPECT_EQ(ZLLabelFontAppearance::appearanceTextColor(&label), colour);
    EXPECT_TRUE(drawsInColour(label, colour));
}

TEST(LabelFontAppearance, KitLabel_TakesAndAnswersTheFontAndTextColour)
{
    kit::Label label(QStringLiteral("WWWW"));
    const QFont font = SkinFonts::systemFontOfSize(23, QFont::Bold);
    const QColor colour(10, 150, 40);

    ZLLabelFontAppearance::setAppearanceFont(&label, font);
    ZLLabelFontAppearance::setAppearanceTextColor(&label, colour);

    EXPECT_EQ(label.font(), font);
    // Read from the label itself as well, so the helper cannot pass by merely remembering what it
    // was given.
    EXPECT_EQ(label.textColor(), colour);
    EXPECT_EQ(ZLLabelFontAppearance::appearanceFont(&label), font);
    EXPECT_EQ(ZLLabelFontAppearance::appearanceTextColor(&label), colour);
    EXPECT_TRUE(drawsInColour(label, colour));
}

TEST(LabelFontAppearance, NoLabel_AnswersTheDefaultsAndTakesNothing)
{
    // The casts say which label type is meant, as a bare nullptr carries none.
    ZLLabelFontAppearance::setAppearanceFont(static_cast<QLabel *>(nullptr), QFont());
    ZLLabelFontAppearance::setAppearanceTextColor(static_cast<kit::Label *>(nullptr), Qt::red);
    EXPECT_EQ(ZLLabelFontAppearance::appearanceFont(static_cast<const QLabel *>(nullptr)), QFont());
    // With no label the answer is an invalid colour, not black, so a caller can tell it from a
    // real one.
    EXPECT_FALSE(ZLLabelFontAppearance::appearanceTextColor(static_cast<const kit::Label *>(nullptr)).isValid());
}
