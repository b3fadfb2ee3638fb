#include "templates/lists/ActionStatus.h"
#include "templates/lists/RoundView.h"
#include "templates/lists/TextLines.h"
#include "templates/lists/ZLTemplatesBaseTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

class CountingCell : public ZLTemplatesBaseTableViewCell
{
public:
    int draws = 0;
    bool wasInitialWhileDrawing = false;
    void draw() override
    {
        ++draws;
        wasInitialWhileDrawing = isInitial();
    }
};

TEST(BaseCell, New_HasTheDefaults)
{
    ZLTemplatesBaseTableViewCell cell;
    EXPECT_TRUE(cell.isInitial());
    EXPECT_EQ(cell.gap(), 0);
    EXPECT_FALSE(cell.needSeparator());
    EXPECT_FALSE(cell.isPresentingSelection());
    EXPECT_FALSE(cell.delegate());
    EXPECT_FALSE(cell.cellModel());
    EXPECT_EQ(cell.titleTextColor(), SkinManager::defaultManager().colors().generalTitleColor());
    EXPECT_EQ(cell.popUpSourceRect(), QRect());
}

TEST(BaseCell, CellModel_EveryAssignmentDrawsThenEndsTheFirstUse)
{
    CountingCell cell;
    cell.setCellModel(nullptr);
    EXPECT_EQ(cell.draws, 1);
    EXPECT_TRUE(cell.wasInitialWhileDrawing);
    EXPECT_FALSE(cell.isInitial());

    const CellViewModelRef model = CellViewModel::create();
    cell.setCellModel(model);
    cell.setCellModel(model);
    EXPECT_EQ(cell.draws, 3);
    EXPECT_FALSE(cell.wasInitialWhileDrawing);
    EXPECT_EQ(cell.cellModel(), model);
}

class Owner : public ZLTemplatesBaseTableViewCellDelegate
{
public:
    int moreText = 0;
    void ZLTemplateCelldidPressMore(ZLTemplatesBaseTableViewCell *, const CellViewModelRef &) override { ++moreText; }
};

TEST(BaseCell, Delegate_HeldWithoutOwnershipAndOptionalOperationsDoNothing)
{
    ZLTemplatesBaseTableViewCell cell;
    auto owner = std::make_shared<Owner>();
    cell.setDelegate(owner);
    ASSERT_EQ(cell.delegate(), owner.get());
    cell.delegate()->ZLTemplateCelldidPressMore(&cell, nullptr);
    // An operation the owner does not take is the base's no-op.
    cell.delegate()->ZLTemplateCell(&cell, nullptr, KOVPanItemType(0));
    EXPECT_EQ(owner->moreText, 1);
    std::weak_ptr<Owner> gone = owner;
    owner.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(cell.delegate());
}

TEST(BaseCell, AwakeFromNib_NoSelectionLookAndTheSkinBackground)
{
    ZLTemplatesBaseTableViewCell cell;
    cell.awakeFromNib();
    EXPECT_EQ(cell.selectionStyle(), kit::TableViewCell::SelectionStyle::None);
    const QColor background = SkinManager::defaultManager().colors().cellBackgroundColor();
    EXPECT_EQ(kit::view::backgroundColor(&cell), background);
    EXPECT_EQ(kit::view::backgroundColor(cell.contentView()), background);
}

TEST(BaseCell, SelectCell_ColoursOverAThirdOfASecondAndRepeatsNothing)
{
    kit::test::Harness harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    ZLTemplatesBaseTableViewCell cell;
    const QColor selected = SkinManager::defaultManager().colors().listSelectedCell();
    const QColor before = QColor(10, 20, 30);
    kit::view::setBackgroundColor(&cell, before);

    // Never selected: deselecting changes nothing.
    cell.selectCell(false, true);
    EXPECT_EQ(kit::view::backgroundColor(&cell), before);

    cell.selectCell(true, true);
    EXPECT_TRUE(cell.isPresentingSelection());
    EXPECT_EQ(kit::view::backgroundColor(&cell), selected);
    harness.advance(0.15);
    EXPECT_NE(cell.palette().color(QPalette::Window), selected) << "still on its way at half time";
    harness.advance(0.2);
    EXPECT_EQ(cell.palette().color(QPalette::Window), selected);

    // The same request again starts nothing.
    kit::view::setBackgroundColor(&cell, before);
    cell.selectCell(true, false);
    EXPECT_EQ(kit::view::backgroundColor(&cell), before);

    cell.selectCell(false, false);
    EXPECT_FALSE(cell.isPresentingSelection());
    EXPECT_EQ(kit::view::backgroundColor(&cell).alpha(), 0);
}

TEST(BaseCell, MaskedImage_NothingForUnknownNamesAndTheDisabledColourWhenEmpty)
{
    ZLTemplatesBaseTableViewCell cell;
    EXPECT_TRUE(cell.maskedImage(QStringLiteral("no_such_image"), false).isNull());
    EXPECT_TRUE(cell.maskedImage(QImage(), true).isNull());

    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::black);
    SkinColors &colors = SkinManager::defaultManager().colors();
    EXPECT_EQ(cell.maskedImage(icon, true).pixelColor(4, 4).rgb(), colors.cellDisabledColor().rgb());
    EXPECT_EQ(cell.maskedImage(icon, false).pixelColor(4, 4).rgb(), colors.cellSelectedColor().rgb());
}

TEST(ActionStatus, FromRawValue_TheFiveCasesAndNothingElse)
{
    const std::pair<int, std::optional<ActionStatus>> cases[] = {
        {0, ActionStatus::none}, {1, ActionStatus::waiting}, {2, ActionStatus::success}, {3, ActionStatus::fail},
        {4, ActionStatus::sent}, {5, std::nullopt},          {-1, std::nullopt},
    };
    for (const auto &[raw, status] : cases)
        EXPECT_EQ(actionStatusFromRawValue(raw), status) << raw;
}

struct TruncationCase
{
    const char *name;
    int lines;
    QString text;
    int widthInWords; // label width, in widths of "word "
    bool truncated;
};

TEST(IsTruncated, ByLinesNeededAtTheLabelsWidth)
{
    const QString word = QStringLiteral("word ");
    const TruncationCase cases[] = {
        {"no line limit", 0, word.repeated(50), 3, false},
        {"one line, line break", 1, QStringLiteral("two\nwords"), 40, true},
        {"one line, fits", 1, QStringLiteral("word word"), 40, false},
        {"one line, too wide", 1, word.repeated(10), 4, true},
        {"two lines, exactly two", 2, word.repeated(8).trimmed(), 4, false},
        {"two lines, needs three", 2, word.repeated(12).trimmed(), 4, true},
        {"empty", 3, QString(), 1, false},
    };
    for (const TruncationCase &c : cases) {
        SCOPED_TRACE(c.name);
        kit::Label label;
        label.setNumberOfLines(c.lines);
        label.setText(c.text);
        // A little more than the words need, so spacing rounding cannot tip a line over.
        label.resize(QFontMetrics(label.font()).horizontalAdvance(word.repeated(c.widthInWords)) + 2, 10);
        EXPECT_EQ(isTruncated(label), c.truncated);
    }
}

TEST(IsTruncated, TheLabelsHeightPlaysNoPart)
{
    kit::Label label;
    label.setNumberOfLines(2);
    label.setText(QStringLiteral("word ").repeated(30));
    label.resize(80, 2000);
    EXPECT_TRUE(isTruncated(label));
}

TEST(RoundView, Corners_NoMaskUntilAssignedThenTheMaskFollowsTheSize)
{
    RoundView view;
    view.show();
    view.resize(40, 20);
    view.resize(60, 30);
    EXPECT_FALSE(view.hasMask());
    EXPECT_TRUE(view.mask().isEmpty());

    view.setCorners(RoundView::TopLeft | RoundView::BottomRight);
    EXPECT_TRUE(view.hasMask());
    EXPECT_EQ(view.maskLayer().boundingRect(), QRectF(0, 0, 60, 30));
    // The rounded corner is cut away, the square one kept.
    EXPECT_FALSE(view.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(view.mask().contains(QPoint(59, 0)));

    view.resize(100, 50);
    EXPECT_EQ(view.maskLayer().boundingRect(), QRectF(0, 0, 100, 50));
    EXPECT_TRUE(view.mask().contains(QPoint(99, 0)));
    EXPECT_FALSE(view.maskLayer().contains(QPointF(99.9, 49.9)));
    EXPECT_TRUE(view.maskLayer().contains(QPointF(0.1, 49.9)));
}

} // namespace
