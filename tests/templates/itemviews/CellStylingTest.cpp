/*
 * Checks how CellContainerConfigurator restyles items according to a type name. Where an item is
 * first given a loud preset colour, a changed colour proves that it was styled and a kept one
 * proves that the type was ignored. Expected colours and the title font are read from the default
 * skin while the test runs, so the checks follow the skin instead of fixed literals.
 */
#include "ItemViewsTestSupport.h"

#include "templates/base/CellContainerConfigurator.h"
#include "templates/base/GridItemView.h"
#include "templates/base/ItemViewWidgets.h"
#include "templates/base/TemplatesItemView.h"

#include "ui/TriangleView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <gtest/gtest.h>

namespace {

SkinColors &colors()
{
    return SkinManager::defaultManager().colors();
}

TEST(CellStyling, TheCoverFlowItemGetsClearBackgroundsAndSkinFonts)
{
    TemplatesItemView view;
    kit::view::setBackgroundColor(&view, Qt::red);
    kit::view::setBackgroundColor(view.containerView(), Qt::red);
    CellContainerConfigurator::configureTemplatesCellView(&view, QStringLiteral("CoverFlow"));
    EXPECT_EQ(kit::view::backgroundColor(&view).alpha(), 0);
    EXPECT_EQ(kit::view::backgroundColor(view.containerView()).alpha(), 0);
    EXPECT_EQ(view.title()->textColor(), colors().generalTitleColor());
    EXPECT_EQ(view.textLabel()->textColor(), colors().generalTextColor());
    // The skin may supply no title font. The font is then not compared, and the colour checks
    // still count.
    if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().generalCellTitle()) {
        EXPECT_EQ(view.title()->font(), *font);
    }
    EXPECT_EQ(view.imageView()->contentMode(), kit::ImageView::ContentMode::Left);
}

TEST(CellStyling, AnotherTemplateTypeLeavesTheCoverFlowItemAlone)
{
    TemplatesItemView view;
    kit::view::setBackgroundColor(&view, Qt::red);
    view.title()->setTextColor(Qt::blue);
    view.imageView()->setContentMode(kit::ImageView::ContentMode::Center);
    // The type must match "CoverFlow" exactly, so a different case or an empty name is ignored
    // too. The view is not reset between passes, so a change made by one type would also fail the
    // passes after it.
    for (const char *type : {"Grid", "coverflow", ""}) {
        CellContainerConfigurator::configureTemplatesCellView(&view, QString::fromLatin1(type));
        EXPECT_EQ(kit::view::backgroundColor(&view), QColor(Qt::red));
        EXPECT_EQ(view.title()->textColor(), QColor(Qt::blue));
        EXPECT_EQ(view.imageView()->contentMode(), kit::ImageView::ContentMode::Center);
    }
}

struct GridStyleCase
{
    const char *type;
    bool styled;
    QColor triangle;
    double triangleAlpha;
};

TEST(CellStyling, GridCellViewsAreStyledPerTypeAndAlwaysGetTheFrozenFlag)
{
    // For "Chart" the expected triangle is the cyan and the alpha of 1.0 that the view had before
    // the call. For "Grid" the triangle takes the text colour at alpha 0.8.
    const GridStyleCase cases[] = {
        {"SimpleGrid", true, Qt::transparent, 1.0},
        {"Grid", true, colors().generalTextColor(), 0.8},
        {"Chart", false, Qt::cyan, 1.0},
    };
    for (const GridStyleCase &c : cases) {
        SCOPED_TRACE(c.type);
        for (const bool frozen : {true, false}) {
            // A new view for each flag keeps colours set in the first pass from satisfying the
            // second.
            GridItemView view(QRect(0, 0, 80, 30));
            view.triangleView()->setBackgroundColor(Qt::cyan);
            view.primaryTextLabel()->setTextColor(Qt::cyan);
            view.primaryTextLabel()->setTextAlignment(Qt::AlignCenter);
            CellContainerConfigurator::configureGridCellView(&view, QString::fromLatin1(c.type), frozen);
            EXPECT_EQ(view.isFrozen(), frozen);
            EXPECT_EQ(view.triangleView()->color(), c.triangle);
            EXPECT_DOUBLE_EQ(kit::view::alpha(view.triangleView()), c.triangleAlpha);
            EXPECT_EQ(view.primaryTextLabel()->textColor(), c.styled ? colors().generalTextColor() : QColor(Qt::cyan));
        }
    }
}

TEST(CellStyling, GridRowsAlternateClearAndTheCellBackgroundWhateverTheFrozenFlag)
{
    const QColor even = colors().cellBackgroundColor();
    for (const char *type : {"SimpleGrid", "Grid"}) {
        for (const bool frozen : {false, true}) {
            SCOPED_TRACE(std::string(type) + (frozen ? " frozen" : ""));
            GridItemView view(QRect(0, 0, 80, 30));
            // Declared after the view so that it is destroyed first and leaves its parent. In the
            // other order the view's destructor would delete this stack object as its child.
            QWidget secondary(&view);
            view.setSecondaryView(&secondary);
            CellContainerConfigurator::configureGridView(&view, true, QString::fromLatin1(type), frozen);
            EXPECT_EQ(kit::view::backgroundColor(&view).alpha(), 0);
            EXPECT_EQ(kit::view::backgroundColor(view.primaryTextLabel()).alpha(), 0);
            // The same view goes from odd to even, so this call has to replace the clear
            // background set above.
            CellContainerConfigurator::configureGridView(&view, false, QString::fromLatin1(type), frozen);
            EXPECT_EQ(kit::view::backgroundColor(&view), even);
            EXPECT_EQ(kit::view::backgroundColor(view.primaryTextLabel()), even);
            // Only the one-layer grid colours the second layer.
            const bool simple = QLatin1String(type) == QLatin1String("SimpleGrid");
            // Compares two booleans: "SimpleGrid" must give the second layer the even colour, and
            // "Grid" must leave it with some other colour.
            EXPECT_EQ(kit::view::backgroundColor(&secondary) == even, simple);
        }
    }
    GridItemView chart(QRect(0, 0, 80, 30));
    kit::view::setBackgroundColor(&chart, Qt::red);
    CellContainerConfigurator::configureGridView(&chart, false, QStringLiteral("Chart"), false);
    EXPECT_EQ(kit::view::backgroundColor(&chart), QColor(Qt::red));
}

} // namespace
