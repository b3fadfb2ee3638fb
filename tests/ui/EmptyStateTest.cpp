/*
 * Checks the two views shown in place of missing content. An EmptyDataView is built straight from
 * a rectangle, while a ZLEmptyStateView comes out of its interface file through loadEmptyState,
 * which registers the files before it asks for the view. Expected fonts and colours are read from
 * the shared SkinManager rather than written out, so other skin values do not break the tests.
 */
#include "ui/EmptyDataView.h"
#include "ui/UiRegistration.h"
#include "ui/ZLEmptyStateView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kit;

TEST(EmptyDataView, New_ShowsTheDefaultMessageUnderThePicture)
{
    EmptyDataView view(QRect(40, 50, 240, 200));
    EXPECT_EQ(view.label()->text(), QStringLiteral("Sorry, no data available"));
    EXPECT_FALSE(view.imageView()->image().isNull());
    EXPECT_EQ(view.imageView()->contentMode(), ImageView::ContentMode::ScaleAspectFit);
    // The message strip takes the bottom 30 points and the picture the rest: 200 - 30 = 170. Both
    // rectangles are in the view's own coordinates, so its (40, 50) origin does not show in them.
    EXPECT_EQ(view.imageView()->geometry(), QRect(0, 0, 240, 170));
    EXPECT_EQ(view.label()->geometry(), QRect(0, 170, 240, 30));
    EXPECT_EQ(view.label()->numberOfLines(), 2);
    SkinManager &skin = SkinManager::defaultManager();
    EXPECT_EQ(view.label()->font(), *skin.fonts().generalCellTitle());
    // The label is drawn above the picture.
    EXPECT_EQ(view.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly),
              (QList<QWidget *>{view.imageView(), view.label()}));
}

TEST(EmptyDataView, SetText_ChangesOnlyTheMessage)
{
    // The null string is a cleared message: it must not bring the default text back. Qt compares
    // null and empty strings as equal, so either would pass below.
    for (const QString &text : {QStringLiteral("Please select a measure"), QString()}) {
        EmptyDataView view(QRect(0, 0, 300, 200));
        const QImage picture = view.imageView()->image();
        const QFont font = view.label()->font();
        view.setText(text);
        EXPECT_EQ(view.label()->text(), text);
        EXPECT_EQ(view.imageView()->image(), picture);
        EXPECT_EQ(view.label()->font(), font);
        EXPECT_EQ(view.label()->geometry(), QRect(0, 170, 300, 30));
    }
}

TEST(EmptyDataView, Growing_KeepsTheMessageStripAtTheBottom)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto *view = new EmptyDataView(QRect(40, 50, 295, 200), root->view());
    view->show();
    // Lets the view settle at 200 points first, so that the next flush has a real change of height
    // to lay out: 567 - 30 = 537 for the picture.
    harness.flush();
    view::setFrame(view, QRect(40, 50, 295, 567));
    harness.flush();
    EXPECT_EQ(view->label()->geometry(), QRect(0, 537, 295, 30));
    EXPECT_EQ(view->imageView()->geometry(), QRect(0, 0, 295, 537));
}

namespace {

// The load is given no owner, so the unique_ptr takes over the raw pointer and deletes the view.
// Registering on each load lets a test run on its own.
std::unique_ptr<ZLEmptyStateView> loadEmptyState()
{
    registerUiInterfaceFiles();
    return std::unique_ptr<ZLEmptyStateView>(Nib::loadFirst<ZLEmptyStateView>(QStringLiteral("ZLEmptyStateView")));
}

} // namespace

TEST(EmptyStateView, Loaded_TakesItsBackgroundAndFontFromTheSkin)
{
    std::unique_ptr<ZLEmptyStateView> view = loadEmptyState();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->msgLabel(), nullptr);
    ASSERT_NE(view->imageView(), nullptr);
    SkinManager &skin = SkinManager::defaultManager();
    EXPECT_EQ(view::backgroundColor(view.get()), skin.colors().containerBackgroundColor());
    EXPECT_EQ(view->msgLabel()->font(), *skin.fonts().generalCellTitle());

    // Every label it is given is restyled.
    auto *other = new Label({}, view.get());
    // A font unlike the skin's, so that the match below has to come from setMsgLabel.
    other->setFont(QFont(QStringLiteral("Serif"), 40));
    view->setMsgLabel(other);
    EXPECT_EQ(other->font(), *skin.fonts().generalCellTitle());
}

TEST(EmptyStateView, CallersMessages_ShowAsGivenLineBreakIncluded)
{
    struct Case
    {
        QString message;
        int lines;
    };
    for (const Case &c : {Case{QStringLiteral("No Data"), 1}, Case{QStringLiteral("No Matching Found\nPlease try to modify the search"), 2},
                          Case{QStringLiteral("Page is unavailable"), 1}}) {
        std::unique_ptr<ZLEmptyStateView> view = loadEmptyState();
        view->msgLabel()->setText(c.message);
        view::setFrame(view.get(), QRect(0, 44, 375, 623));
        view->show();
        EXPECT_EQ(view->msgLabel()->displayedLines().size(), c.lines) << c.message.toStdString();
        // Joining the lines gives the message back only if the label broke it at its own newline
        // and nowhere else, which also rules out wrapping at 375 points.
        EXPECT_EQ(view->msgLabel()->displayedLines().join(QLatin1Char('\n')), c.message);
        EXPECT_FALSE(view->msgLabel()->isRichText());
    }
}

TEST(EmptyStateView, WithAPicture_ShowsItAboveTheMessage)
{
    std::unique_ptr<ZLEmptyStateView> view = loadEmptyState();
    view->imageView()->setImage(QImage(QSize(100, 80), QImage::Format_ARGB32));
    view->msgLabel()->setText(QStringLiteral("No Data"));
    view::setFrame(view.get(), QRect(0, 0, 320, 480));
    view->show();
    EXPECT_TRUE(view->imageView()->isVisible());
    EXPECT_LE(view->imageView()->geometry().bottom(), view->msgLabel()->geometry().top());
}
