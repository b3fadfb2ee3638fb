// The news card and its model: the icon code rule, the date conversion, the link line and what a
// tap on it sends, and a reused card's empty lines.

#include "tests/templates/lists/news/NewsTestSupport.h"

#include "templates/lists/news/NewsIconFont.h"

#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Bundle.h"
#include "platform/kit/Font.h"
#include "platform/kit/Label.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#include <gtest/gtest.h>

namespace newstest {
namespace {

// Checks the news card from its helpers up to its taps, with tables of inputs for the icon codes,
// dates and link lines. The card tests give a fresh card a model and then read the labels it
// filled. A link reaches this recorder only if the card has both a delegate and a model with an
// address, so an empty list means that nothing was sent.
class LinkRecorder : public NewCollectionViewCellDelegate
{
public:
    QStringList links;
    void newsCellDidSelectLink(NewCollectionViewCell *, const QString &link) override { links << link; }
};

// A code is read as hexadecimal and accepted from e900 to e955, both ends included; anything else
// falls back to the glyph at e900. Letter case does not matter in the digits, but the prefix must
// be a small 0x. The long code ends in e901 yet must not be cut down to it. Range check and
// validated value are tested together so they cannot drift apart.
TEST(NewsIconFont, Codes_InRangeOrTheDefault)
{
    const struct
    {
        const char *code;
        bool inRange;
        char16_t glyph;
    } cases[] = {
        {"e900", true, 0xE900},   {"e955", true, 0xE955},   {"E955", true, 0xE955},   {"e956", false, 0xE900},
        {"e8ff", false, 0xE900},  {"0xe901", true, 0xE901}, {"0XE901", false, 0xE900}, {"e9 01", false, 0xE900},
        {"e90g", false, 0xE900},  {"", false, 0xE900},      {"+e910", true, 0xE910},  {"-e910", false, 0xE900},
        {"e9#0", false, 0xE900},  {"0x", false, 0xE900},    {"ffffffffffffe901", false, 0xE900},
    };
    for (const auto &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(NewsIconFont::fontIsInRange(code), c.inRange) << c.code;
        const QString glyph = ZLFormats::unicodeForValue(NewsIconFont::validatedUnicodeValue(code));
        // Stops before the first character is read if the text is empty, and shows that the code
        // became a single UTF-16 unit.
        ASSERT_EQ(glyph.size(), 1) << c.code;
        EXPECT_EQ(glyph.at(0).unicode(), c.glyph) << c.code;
    }
}

TEST(NewsIconFont, ThePackagedFont_HasAGlyphForEveryCodeInRange_AndTheCardUsesIt)
{
    SkinFonts::registerFonts();
    ASSERT_TRUE(QFontDatabase::families().contains(NewsIconFont::fontName));
    QFont font(NewsIconFont::fontName);
    kit::setFontSize(font, 20);
    // A QFont repeats the family it was asked for even when another is used in its place.
    // QFontInfo tells which family was really matched.
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), NewsIconFont::fontName);
    // The file itself, without the fallbacks a QFont would reach.
    const QRawFont file(platform::Bundle::main().pathForResource(NewsIconFont::fontName, QStringLiteral("ttf"), QStringLiteral("fonts")), 20);
    ASSERT_TRUE(file.isValid());
    EXPECT_EQ(file.familyName(), NewsIconFont::fontName);
    // Both ends of the range are included. The codes just outside it must be missing from the
    // file, so widening the range constants without a new font fails here.
    for (int code = NewsIconFont::minValue; code <= NewsIconFont::maxValue; ++code)
        EXPECT_TRUE(file.supportsCharacter(uint(code))) << QString::number(code, 16).toStdString();
    EXPECT_FALSE(file.supportsCharacter(uint(NewsIconFont::maxValue + 1))) << "only the range is packaged";
    EXPECT_FALSE(file.supportsCharacter(uint(NewsIconFont::minValue - 1)));

    std::unique_ptr<NewCollectionViewCell> card(makeNewsCard());
    EXPECT_EQ(card->iconLabel()->font().family(), NewsIconFont::fontName);
}

TEST(NewsCard, Dates_ReadInEnglishAndShownShort)
{
    // The text must match the full pattern of English month, day, year and time. A missing time,
    // another order, a German month or trailing text gives an empty string and not a partial date.
    const struct
    {
        const char *text;
        const char *shown;
    } cases[] = {{"Jan-05-2018 13:45:00", "Jan 05"}, {"Dec-31-2017 23:59:59", "Dec 31"}, {"Dec-31-2017", ""},
                 {"2017-12-31", ""},                 {"", ""},                             {"Dez-31-2017 23:59:59", ""},
                 {"jan-05-2018 13:45:00 extra", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(NewCollectionViewCell::cellFormattedDate(QString::fromLatin1(c.text)), QString::fromLatin1(c.shown)) << c.text;
}

TEST(NewsCard, AModelNeverFilled_ShowsTheDefaultGlyphAndAnEmptyDate)
{
    std::unique_ptr<NewCollectionViewCell> card(makeNewsCard());
    auto model = std::make_shared<NewsCellModel>();
    EXPECT_EQ(model->iconValue(), QStringLiteral("e900"));
    // The model starts with a date text of its own, but not in the long form the card converts, so
    // the card shows an empty line.
    EXPECT_FALSE(model->dateString().isEmpty());
    card->setCellModel(model);
    EXPECT_EQ(card->iconLabel()->text(), QString(QChar(0xE900)));
    EXPECT_TRUE(card->dateLabel()->text().isEmpty()) << "the initial date is already in the short form";
    // A null string set as title must come back as an empty but non-null one.
    model->setTitle(QString());
    EXPECT_FALSE(model->title().isNull());
}

TEST(NewsCard, LinkLine_TitleOrHost_TapSendsTheLinkOnlyWhenThereIsOne)
{
    // The title wins over the address; without a title the address's host is shown. Sending
    // depends on the address alone, so the third case shows a title that sends nothing.
    const struct
    {
        const char *linkTitle;
        const char *url;
        const char *shown;
        bool sends;
    } cases[] = {
        {"Read the notice", "https://news.zenlark.example/notice/7", "Read the notice", true},
        {"", "https://news.zenlark.example/notice/7", "news.zenlark.example", true},
        {"Read the notice", "", "Read the notice", false},
        {"", "", "", false},
    };
    for (const auto &c : cases) {
        std::unique_ptr<NewCollectionViewCell> card(makeNewsCard());
        LinkRecorder recorder;
        card->setDelegate(&recorder);
        auto model = std::make_shared<NewsCellModel>();
        model->setLinkTitle(QString::fromLatin1(c.linkTitle));
        model->setUrl(QString::fromLatin1(c.url));
        card->setCellModel(model);
        EXPECT_EQ(card->linkLabel()->text(), QString::fromLatin1(c.shown)) << c.url;
        // The click runs its handlers before it returns, so the recorder can be read at once.
        card->linkButton()->click();
        EXPECT_EQ(recorder.links, c.sends ? QStringList{QString::fromLatin1(c.url)} : QStringList()) << c.url;
    }
}

TEST(NewsCard, ATapWithoutModelOrDelegate_SendsNothing)
{
    std::unique_ptr<NewCollectionViewCell> card(makeNewsCard());
    LinkRecorder recorder;
    card->setDelegate(&recorder);
    // The link is opened directly on one card in three states: delegate without model, model
    // without delegate, then both. The last shows that the earlier silence came from the missing
    // part and not from a card that never sends.
    card->openLink();
    EXPECT_TRUE(recorder.links.isEmpty()) << "no model: no link";
    auto model = std::make_shared<NewsCellModel>();
    model->setUrl(QStringLiteral("https://news.zenlark.example/"));
    card->setCellModel(model);
    card->setDelegate(nullptr);
    card->openLink();
    EXPECT_TRUE(recorder.links.isEmpty()) << "no delegate: nobody to tell";
    // The same card, told again whom to tell, sends its link.
    card->setDelegate(&recorder);
    card->openLink();
    EXPECT_EQ(recorder.links, QStringList{QStringLiteral("https://news.zenlark.example/")});
}

TEST(NewsCard, Reuse_EmptiesTheLinesUntilTheNextModel)
{
    std::unique_ptr<NewCollectionViewCell> card(makeNewsCard());
    auto model = std::make_shared<NewsCellModel>();
    model->setTitle(QStringLiteral("Crane inspection"));
    model->setNewsDescription(QStringLiteral("All cranes pass."));
    model->setDateString(QStringLiteral("Jan-05-2018 13:45:00"));
    model->setLinkTitle(QStringLiteral("Report"));
    card->setCellModel(model);
    // The lines are checked as filled first; otherwise the empty labels after reuse would prove
    // nothing.
    EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("Crane inspection"));
    EXPECT_EQ(card->dateLabel()->text(), QStringLiteral("Jan 05"));
    card->prepareForReuse();
    for (kit::Label *label : {card->titleLabel(), card->descriptionLabel(), card->iconLabel(), card->dateLabel(), card->linkLabel()})
        EXPECT_TRUE(label->text().isEmpty());
    // Reuse clears what is shown but keeps the model, so a held model does not mean that the
    // labels show it.
    EXPECT_EQ(card->cellModel(), model);
}

} // namespace
} // namespace newstest
