// The interface files of the rows that show a glyph, an icon, a picture, a map or a spark chart:
// each is the grouped-card frame with the row's own views in the card's container view.

#include "templates/lists/ListsRegistration.h"
#include "templates/lists/RowCardFrameBuilder_p.h"
#include "templates/lists/ZLTemplatesFontIconTableViewCell.h"
#include "templates/lists/ZLTemplatesIconTableViewCell.h"
#include "templates/lists/ZLTemplatesImageTableViewCell.h"
#include "templates/lists/ZLTemplatesMapTableViewCell.h"
#include "templates/lists/ZLTemplatesSparkChartTableViewCell.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"

namespace {

using listsnibs::buildCardFrame;

// Aspect fit shows the whole picture in its own proportions, leaving empty bands where the view's
// shape differs. The parent owns the view.
kit::ImageView *fittedImageView(QWidget *parent)
{
    auto *view = new kit::ImageView({}, parent);
    view->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    return view;
}

// The part the picture rows share: a cell 375 wide at the given height, its card frame and its
// title. The second value is the container for the row's own views. The frame root is left unsized
// here; the builder sizes it as its last step, after connecting those views. Cell needs a default
// constructor and setTitleLabel(), and must be a type buildCardFrame() takes.
template <class Cell>
std::pair<Cell *, QWidget *> makeRow(int height)
{
    auto *cell = new Cell;
    cell->resize(375, height);
    auto *root = new RowFrameRootView(cell->contentView());
    QWidget *container = buildCardFrame(cell, root);
    cell->setTitleLabel(new kit::Label({}, container));
    return {cell, container};
}

// The glyph is text in a label, centred, where the icon row uses an image view; only the
// navigation mark is a picture.
QList<QWidget *> buildFontIconCell(const kit::NibOwner &)
{
    auto [cell, container] = makeRow<ZLTemplatesFontIconTableViewCell>(70);
    auto *glyph = new kit::Label({}, container);
    glyph->setTextAlignment(Qt::AlignCenter);
    cell->setFontIconLabel(glyph);
    cell->setNavImageView(fittedImageView(container));
    cell->frameRoot()->setGeometry(cell->contentView()->rect());
    return {cell};
}

// Three separate fitted pictures: connecting them to the right setters is all that tells them
// apart, since they are built alike.
QList<QWidget *> buildIconCell(const kit::NibOwner &)
{
    auto [cell, container] = makeRow<ZLTemplatesIconTableViewCell>(70);
    cell->setKpiImageView(fittedImageView(container));
    cell->setIconImageView(fittedImageView(container));
    cell->setNavImageView(fittedImageView(container));
    cell->frameRoot()->setGeometry(cell->contentView()->rect());
    return {cell};
}

// The taller row, 142 against 70, leaves room for the picture; it has no navigation image.
QList<QWidget *> buildImageCell(const kit::NibOwner &)
{
    auto [cell, container] = makeRow<ZLTemplatesImageTableViewCell>(142);
    cell->setListImageView(fittedImageView(container));
    cell->frameRoot()->setGeometry(cell->contentView()->rect());
    return {cell};
}

QList<QWidget *> buildMapCell(const kit::NibOwner &)
{
    auto [cell, container] = makeRow<ZLTemplatesMapTableViewCell>(224);
    // Made before the map and the indicator, so it lies beneath both, and the indicator ends up
    // above the map.
    auto *backing = new QWidget(container);
    auto *map = new kit::ImageView({}, container);
    // Aspect fill, unlike the fitted pictures: the map covers its whole view without bands and may
    // lose its edges.
    map->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
    auto *indicator = new kit::ActivityIndicatorView(kit::ActivityIndicatorView::Style::Gray, container);
    // Starts hidden, so a fresh row shows no activity until the indicator is shown explicitly.
    indicator->hide();
    cell->setEmptyStateBackgroundView(backing);
    cell->setMapImageView(map);
    cell->setMapActivityIndicator(indicator);
    cell->setAddressIcon(fittedImageView(container));
    cell->setSubTitleLabel(new kit::Label({}, container));
    cell->frameRoot()->setGeometry(cell->contentView()->rect());
    return {cell};
}

// The title comes from makeRow(); the chart is the one view added, in a row 86 high.
QList<QWidget *> buildSparkChartCell(const kit::NibOwner &)
{
    auto [cell, container] = makeRow<ZLTemplatesSparkChartTableViewCell>(86);
    // Drawn for the frame the view has when the row fills; a row laid out wider later stretches it.
    auto *chart = new kit::ImageView({}, container);
    chart->setContentMode(kit::ImageView::ContentMode::ScaleToFill);
    cell->setSparkImageView(chart);
    cell->frameRoot()->setGeometry(cell->contentView()->rect());
    return {cell};
}

} // namespace

// Called from within registerListsInterfaceFiles(), but declared in the header too, so it has a
// guard of its own.
void registerPictureRowsInterfaceFiles()
{
    // The font-icon row stands for the five registered here. A further row belongs below this
    // test, and its builder follows the same steps: makeRow(), its own views, then the frame
    // root's size.
    if (kit::Nib::isRegistered(ZLTemplatesFontIconTableViewCell::NibName))
        return;
    kit::Nib::registerNib(ZLTemplatesFontIconTableViewCell::NibName, buildFontIconCell);
    kit::Nib::registerNib(ZLTemplatesIconTableViewCell::NibName, buildIconCell);
    kit::Nib::registerNib(ZLTemplatesImageTableViewCell::NibName, buildImageCell);
    kit::Nib::registerNib(ZLTemplatesMapTableViewCell::NibName, buildMapCell);
    kit::Nib::registerNib(ZLTemplatesSparkChartTableViewCell::NibName, buildSparkChartCell);
}
