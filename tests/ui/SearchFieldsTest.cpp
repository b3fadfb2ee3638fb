/*
 * Checks how a search bar styles the buttons and text fields that enter it, how an inset text
 * field shrinks its rectangles, and how the base table data source reports calls to its row
 * methods. The bar tests turn on timing: a button takes the colour the bar holds when it arrives,
 * and later colour changes pass it by. Views enter through addSubview, setParent or construction
 * with the bar as parent, and the styling must not depend on which. The data source test installs
 * a static assertion handler and clears it at its end.
 */
#include "ui/ZLInsetTextField.h"
#include "ui/ZLSearchBar.h"
#include "ui/ZLTableDataSource.h"

#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Log.h"
#include "platform/kit/Font.h"
#include "platform/kit/TableView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QColor titleColor(const QPushButton *button)
{
    return button->palette().color(QPalette::ButtonText);
}

QFont searchBoxFont()
{
    return *SkinManager::defaultManager().fonts().searchBox();
}

} // namespace

TEST(SearchBar, MadeWithAColour_IsTintedLightGreyHidesItsButtonAndTitlesAddedButtonsDoneInThatColour)
{
    ZLSearchBar bar(QRect(0, 0, 320, 44), Qt::red);
    // Two thirds in each channel is 170 out of 255.
    EXPECT_EQ(bar.barTintColor(), QColor::fromRgbF(2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f));
    EXPECT_FALSE(bar.showsCancelButton());
    EXPECT_EQ(bar.geometry(), QRect(0, 0, 320, 44));
    EXPECT_EQ(bar.cancelButtonColor(), QColor(Qt::red));

    // Its own button, made with it, and one added later.
    auto *added = new QPushButton(QStringLiteral("Cancel"));
    // The button arrives titled "Cancel", so the "Done" found below shows that the bar replaces an
    // existing title.
    bar.addSubview(added);
    for (QPushButton *button : {bar.cancelButton(), added}) {
        EXPECT_EQ(button->text(), QStringLiteral("Done"));
        EXPECT_EQ(titleColor(button), QColor(Qt::red));
        EXPECT_EQ(button->font(), searchBoxFont());
    }
    EXPECT_EQ(kit::fontSize(searchBoxFont()), 15.0);
}

TEST(SearchBar, ColourCases_TitleTheButtonsInTheColourKnownWhenTheyCame)
{
    struct Case
    {
        const char *name;
        bool fromInterfaceFile;
        QColor given;
        QColor expected;
    } const cases[] = {
        {"interface file", true, QColor(), Qt::white},
        {"no colour", false, QColor(), Qt::white},
        {"blue", false, Qt::blue, Qt::blue},
    };
    for (const Case &c : cases) {
        // The default constructor stands for the interface file route and takes no colour. An
        // invalid QColor given to the other constructor must end in the same white.
        std::unique_ptr<ZLSearchBar> bar = c.fromInterfaceFile ? std::make_unique<ZLSearchBar>()
                                                               : std::make_unique<ZLSearchBar>(QRect(0, 0, 320, 44), c.given);
        auto *added = new QPushButton;
        // Plain setParent, not addSubview: the bar has to notice the new child by itself.
        added->setParent(bar.get());
        EXPECT_EQ(titleColor(bar->cancelButton()), c.expected) << c.name;
        EXPECT_EQ(titleColor(added), c.expected) << c.name;
        EXPECT_EQ(bar->cancelButtonColor(), c.expected) << c.name;
    }
}

TEST(SearchBar, ColourChangedLater_LeavesButtonsAlreadyThere)
{
    ZLSearchBar bar(QRect(0, 0, 320, 44), Qt::red);
    auto *before = new QPushButton;
    bar.addSubview(before);
    // The new colour is for buttons that come after this call; the one already inside stays red.
    bar.setCancelButtonColor(Qt::green);
    auto *after = new QPushButton;
    bar.addSubview(after);
    // Styled once: moving it in again changes nothing.
    before->setParent(nullptr);
    // The bar holds green by now, so a second styling would turn this button green. Red below
    // proves it was skipped.
    bar.addSubview(before);
    EXPECT_EQ(titleColor(before), QColor(Qt::red));
    EXPECT_EQ(titleColor(after), QColor(Qt::green));
}

TEST(SearchBar, AddedViews_FieldsTakeTheFontAndDoneKeyOtherViewsKeepTheirLook)
{
    ZLSearchBar bar(QRect(0, 0, 320, 44), Qt::red);
    auto *field = new QLineEdit;
    bar.addSubview(field);
    auto *label = new QLabel(QStringLiteral("Search"));
    // A font and colour unlike the skin's, so that any styling of the label would show.
    QFont own(QStringLiteral("DejaVu Serif"), 9);
    label->setFont(own);
    QPalette ownColours = label->palette();
    ownColours.setColor(QPalette::WindowText, Qt::darkMagenta);
    label->setPalette(ownColours);
    bar.addSubview(label);
    // Made inside the bar: styled once it is complete, before it shows.
    auto *made = new QLineEdit(&bar);
    auto *later = new QLabel(&bar);
    later->setFont(own);
    // Qt tells a parent about a child while the child's own constructor has yet to run, so the bar
    // cannot recognise a line edit at that moment. Polishing, which otherwise happens before the
    // first show, gives the parent a second notice once the object is complete.
    made->ensurePolished();
    later->ensurePolished();

    for (QLineEdit *edit : {bar.field(), field, made}) {
        EXPECT_EQ(edit->font(), searchBoxFont());
        EXPECT_EQ(edit->property(ZLSearchBar::ReturnKeyTypeProperty).toInt(), ZLSearchBar::ReturnKeyDone);
    }
    EXPECT_EQ(label->font(), own);
    EXPECT_EQ(later->font(), own);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::darkMagenta));
    EXPECT_FALSE(label->property(ZLSearchBar::ReturnKeyTypeProperty).isValid());
}

TEST(InsetTextField, Rectangles_AreTheBoundsShrunkByTheInsets)
{
    ZLInsetTextField field;
    EXPECT_EQ(field.edgeInsets(), QMarginsF(7.0, 0, 7.0, 0));
    struct Case
    {
        QMarginsF insets; // left, top, right, bottom
        QRectF bounds;
        QRectF expected;
    } const cases[] = {
        {QMarginsF(7, 0, 7, 0), QRectF(0, 0, 200, 30), QRectF(7, 0, 186, 30)},
        {QMarginsF(10, 2, 10, 2), QRectF(0, 0, 200, 30), QRectF(10, 2, 180, 26)},
        {QMarginsF(7, 0, 7, 0), QRectF(20, 5, 100, 40), QRectF(27, 5, 86, 40)},
    };
    // The third case has an origin other than zero: x is 20 + 7 = 27 and the width 100 - 14 = 86,
    // so the insets are added to the origin and don't replace it.
    for (const Case &c : cases) {
        field.setEdgeInsets(c.insets);
        EXPECT_EQ(field.textRectForBounds(c.bounds), c.expected);
        EXPECT_EQ(field.editingRectForBounds(c.bounds), c.expected);
        // The line edit's own margins must follow the insets too, in whole numbers.
        EXPECT_EQ(field.textMargins(), c.insets.toMargins());
    }
}

TEST(TableDataSource, RowOperationsOfTheBase_LogAndFailTheAssertion)
{
    QStringList failed;
    // Records each failure, which lets the calls below go on and return their fallback values, 0
    // and nullptr.
    ZLTableDataSource::setAssertionHandler([&failed](const QString &description) { failed << description; });
    platform::log::Capture log;
    ZLTableDataSource source;
    kit::TableView table(kit::TableView::Style::Plain);

    EXPECT_EQ(source.numberOfRowsInSection(&table, 0), 0);
    EXPECT_EQ(failed, QStringList{QStringLiteral("Do not call this implementation!")});
    EXPECT_EQ(source.cellForRowAtIndexPath(&table, kit::IndexPath::forRow(0, 0)), nullptr);
    EXPECT_EQ(failed.size(), 2);
    EXPECT_EQ(failed.last(), QStringLiteral("Do not call this implementation!"));

    const QStringList lines = log.lines(platform::log::Level::Error);
    // Fatal on a mismatch, because the next checks index both lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("Do not call this implementation!")));
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("numberOfRowsInSection")));
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("cellForRowAtIndexPath")));
    // The static handler refers to the local list, so it is cleared before that list goes out of
    // scope.
    ZLTableDataSource::setAssertionHandler({});
}
