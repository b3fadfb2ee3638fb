/*
 * Turns a cell's value into a picture under the column's title. draw() hands the value's text to
 * one of two image lookups, chosen by the device idiom, and passes the result to the image view;
 * no number is parsed here. The image, helper and separator views are supplied from outside
 * through setters and held as guarded pointers, so a tile works with any of them absent.
 * layoutTile() places them after the base class has laid out its own part.
 */
#include "templates/dashboard/tiles/DashboardIconCollectionViewCell.h"

#include "templates/dashboard/tiles/DashboardTileGeometry.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Screen.h"

#include <QPalette>

DashboardIconCollectionViewCell::DashboardIconCollectionViewCell(QWidget *parent) : DashboardBaseCollectionViewCell(parent) {}

void DashboardIconCollectionViewCell::setIconImageView(kit::ImageView *view)
{
    m_iconImageView = view;
    if (view)
        view->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
}

void DashboardIconCollectionViewCell::setSeperatorView(QWidget *view)
{
    m_seperatorView = view;
    if (!view)
        return;
    // A plain child widget does not paint its palette's Window colour unless this is on, so the
    // separator would stay invisible without it.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, SkinManager::defaultManager().colors().dashboardSeparatorColor());
    view->setPalette(palette);
}

void DashboardIconCollectionViewCell::draw()
{
    const CellViewModelRef &model = cellModel();
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    const ZLDICell *cell = model ? model->diCell().get() : nullptr;
    if (!column || !cell)
        return;
    // A null value becomes an empty string, so both image lookups receive the same thing for a
    // missing and an empty value.
    const QString value = cell->value().isNull() ? QStringLiteral("") : cell->value();
    if (titleLabel()) {
        titleLabel()->setText(column->columnFriendlyName());
        titleLabel()->setTextColor(SkinManager::defaultManager().colors().generalTextColor());
    }
    model->setColumnType(column->columnType());
    // The idiom is read on each draw, so nothing about the device has to be kept in the tile.
    const bool pad = kit::Screen::main().profile().idiom == kit::UserInterfaceIdiom::Pad;
    if (m_iconImageView)
        m_iconImageView->setImage(pad ? NSStringFormats::dashboardKpiImage(value) : NSStringFormats::kpiImage(value));
    navigationConfigurations(column, cell);
}

void DashboardIconCollectionViewCell::prepareForReuse()
{
    DashboardBaseCollectionViewCell::prepareForReuse();
    // A null image blanks the view, so a reused tile does not show the previous cell's picture if
    // draw() returns early.
    if (m_iconImageView)
        m_iconImageView->setImage(QImage());
}

void DashboardIconCollectionViewCell::layoutTile()
{
    DashboardBaseCollectionViewCell::layoutTile();
    const QRect content = contentView()->rect();
    const QRect body = dashboardtile::bodyRect(content);
    // A square image in the middle of the body, as large as the body's height allows.
    const int side = qMax(0, qMin(body.width(), body.height()) * 2 / 3);
    if (m_helperView)
        m_helperView->setGeometry(body);
    // The side is two thirds of the body's shorter dimension: a body of 150 by 90 gives 90 * 2 / 3
    // = 60. Multiplying before dividing keeps the integer result from rounding down to 0.
    if (m_iconImageView)
        m_iconImageView->setGeometry(QRect(body.center().x() - side / 2, body.center().y() - side / 2, side, side));
    // The separator is placed from the whole content rectangle, not from the body the other views
    // share.
    if (m_seperatorView)
        m_seperatorView->setGeometry(dashboardtile::separatorRect(content));
}
