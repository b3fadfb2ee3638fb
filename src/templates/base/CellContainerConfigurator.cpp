/*
 * Dresses cover flow and grid cell views in the skin's fonts and colours, chosen by the exact text
 * of the template type. Labels go through styleLabel, which leaves them transparent, and
 * configureGridView paints the row colour onto the same labels. For a grid cell,
 * configureGridCellView therefore has to run before configureGridView, or the labels of an even
 * row end up clear.
 */
#include "templates/base/CellContainerConfigurator.h"

#include "templates/base/GridItemView.h"
#include "templates/base/ItemViewWidgets.h"
#include "templates/base/TemplatesItemView.h"

#include "ui/TriangleView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/View.h"

namespace cellcontainerconfigurator {

void styleLabel(kit::Label *label, const std::optional<QFont> &font, const QColor &color)
{
    if (!label)
        return;
    // Without a skin font the label keeps the one it has; colour and alignment are still set.
    if (font)
        kit::setOwnFont(label, *font);
    label->setTextColor(color);
    kit::view::setBackgroundColor(label, Qt::transparent);
    // Tail truncation is the label's own way of cutting its last line.
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace cellcontainerconfigurator

using namespace cellcontainerconfigurator;

void CellContainerConfigurator::configureTemplatesCellView(TemplatesItemView *view, const QString &templateType)
{
    if (!view || templateType != QLatin1String("CoverFlow"))
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (view->containerView())
        kit::view::setBackgroundColor(view->containerView(), Qt::transparent);
    kit::view::setBackgroundColor(view, Qt::transparent);
    styleLabel(view->title(), skin.fonts().generalCellTitle(), skin.colors().generalTitleColor());
    styleLabel(view->textLabel(), skin.fonts().generalCellSubtitle(), skin.colors().generalTextColor());
    if (view->imageView())
        view->imageView()->setContentMode(kit::ImageView::ContentMode::Left);
}

void CellContainerConfigurator::configureGridCellView(GridItemView *view, const QString &templateType, bool isFrozen)
{
    if (!view)
        return;
    // Stored ahead of the type check, because that check returns early for types other than the
    // two grids.
    view->setIsFrozen(isFrozen);
    const bool simple = templateType == QLatin1String("SimpleGrid");
    if (!simple && templateType != QLatin1String("Grid"))
        return;
    // From here on the type is one of the two grids, so "not simple" means "Grid".
    SkinManager &skin = SkinManager::defaultManager();
    const QColor text = skin.colors().generalTextColor();
    const std::optional<QFont> font = skin.fonts().gridText();
    // Clipping: a widget never draws outside itself.
    if (TriangleView *triangle = view->triangleView()) {
        // A simple grid clears the triangle's fill; the full grid shows it in the text colour at
        // 0.8 opacity.
        if (simple) {
            triangle->setBackgroundColor(Qt::transparent);
        } else {
            triangle->setBackgroundColor(text);
            kit::view::setAlpha(triangle, 0.8);
        }
    }
    styleLabel(view->primaryTextLabel(), font, text);
    // The secondary label is, as a rule, the primary one under another name: styled once.
    if (simple && view->secondaryTextLabel() != view->primaryTextLabel())
        styleLabel(view->secondaryTextLabel(), font, text);
}

// The unnamed flag has no effect: frozen and other cells get the same row background.
void CellContainerConfigurator::configureGridView(GridItemView *view, bool isOdd, const QString &type, bool)
{
    if (!view)
        return;
    const QColor color = isOdd ? QColor(Qt::transparent) : SkinManager::defaultManager().colors().cellBackgroundColor();
    if (type == QLatin1String("SimpleGrid")) {
        kit::view::setBackgroundColor(view, color);
        if (view->secondaryView())
            kit::view::setBackgroundColor(view->secondaryView(), color);
        kit::view::setBackgroundColor(view->primaryTextLabel(), color);
        kit::view::setBackgroundColor(view->secondaryTextLabel(), color);
    } else if (type == QLatin1String("Grid")) {
        // For this type the secondary view keeps whatever background it has.
        kit::view::setBackgroundColor(view, color);
        kit::view::setBackgroundColor(view->primaryTextLabel(), color);
    }
}
