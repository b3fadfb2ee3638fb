/*
 * Lays out one card and serves as data source and delegate of its own table and as delegate of its
 * actions bar. initWithFrame() loads the nib, keeps one variant and styles it, which also connects
 * the table and the bar to the card. The page then sets the columns, the row and the delegates and
 * reloads the table, which gets one line per column. Each line joins the card's row with its
 * column in a cell model that m_work fills. Taps leave through the two delegate references.
 */
#include "templates/lists/coverflow/ZLContactsCoverFlowView.h"

#include "templates/lists/coverflow/CoverFlowViewCell.h"

#include "templates/base/CellViewModel.h"
#include "templates/base/TabContainerViewController.h"
#include "templates/base/TemplatesItemView.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Carousel.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

using platform::store::Ref;

ZLContactsCoverFlowView::ZLContactsCoverFlowView(QWidget *parent)
    : kit::LayoutView(parent)
{
}

ZLContactsCoverFlowView::~ZLContactsCoverFlowView() = default;

// The loop deletes each loaded view but the chosen one, and that one too if it is of another
// class. For "None", index 0 is deleted while the card is still null, then index 1 is cast and
// kept. The result is null when the nib has no such card.
ZLContactsCoverFlowView *ZLContactsCoverFlowView::initWithFrame(const QRect &frame, const QString &imageSource)
{
    QList<QWidget *> views = kit::Nib::loadNamed(NibName);
    // The second view is the card without a picture; the word is compared as it is written.
    const int wanted = imageSource == QLatin1String("None") ? 1 : 0;
    ZLContactsCoverFlowView *card = nullptr;
    for (int i = 0; i < views.size(); ++i) {
        if (i == wanted)
            card = dynamic_cast<ZLContactsCoverFlowView *>(views[i]);
        if (!card || views[i] != card)
            delete views[i];
    }
    if (!card)
        return nullptr;
    card->setGeometry(frame);
    card->style();
    return card;
}

// Runs once the outlets are set and skips those that are null. When the skin has no headline font,
// the label keeps the one it has.
void ZLContactsCoverFlowView::style()
{
    SkinManager &skin = SkinManager::defaultManager();
    SkinColors &colors = skin.colors();
    kit::view::setBackgroundColor(this, colors.coverFlowBackgroundColor());
    if (m_outlets.titleView)
        kit::view::setBackgroundColor(m_outlets.titleView, colors.coverFlowHeaderBackgroundColor());
    kit::Carousel::setShadow(this, Qt::black, ShadowOpacity, ShadowRadius);
    kit::Carousel::setCornerRadius(this, CornerRadius);
    if (m_outlets.textLabel) {
        if (const std::optional<QFont> font = skin.fonts().coverFlowHeadline())
            m_outlets.textLabel->setFont(*font);
        m_outlets.textLabel->setTextColor(Qt::white);
    }
    if (kit::TableView *table = m_outlets.table) {
        table->registerCellClass(CoverFlowViewCell::ReuseIdentifier, [] { return new CoverFlowViewCell; });
        kit::view::setBackgroundColor(table, colors.cellBackgroundColor());
        table->setSeparatorStyleNone(true);
        table->setTableFooterView(new QWidget);
        table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
        table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    }
    if (m_outlets.actionBarView)
        m_outlets.actionBarView->setDelegate(this);
}

// An address column without a map, an unlisted type and a null column all take the skin's row
// height.
int ZLContactsCoverFlowView::lineHeightForColumn(const ZLGridColumn *column)
{
    const QString type = column ? column->columnType() : QString();
    if (type == QLatin1String("Address") && column->showMapIfAddress())
        return 224;
    if (type == QLatin1String("SparkChart"))
        return 86;
    if (type == QLatin1String("Image"))
        return 142;
    return int(SkinManager::defaultManager().dimensions().coverflowRowHeight());
}

int ZLContactsCoverFlowView::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_columnsArray.size());
}

int ZLContactsCoverFlowView::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_columnsArray.size())
        return int(SkinManager::defaultManager().dimensions().coverflowRowHeight());
    return lineHeightForColumn(m_columnsArray[indexPath.row].get());
}

// The order counts: the model is filled, then handed to the item view, then drawn. A column that
// is gone leaves both the column and the data cell null, a row that is gone just the data cell.
// The line is drawn all the same, so the number of lines stays that of m_columnsArray.
kit::TableViewCell *ZLContactsCoverFlowView::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    auto *cell = static_cast<CoverFlowViewCell *>(table->dequeueReusableCell(CoverFlowViewCell::ReuseIdentifier, indexPath));
    if (!cell || indexPath.row < 0 || indexPath.row >= m_columnsArray.size())
        return cell;
    // A row or a column that an import has replaced is not read: the page fills the card again.
    const auto live = [](const platform::store::ManagedObject *object) { return object && object->isValid() && !object->isDeleted(); };
    const Ref<ZLGridColumn> column = live(m_columnsArray[indexPath.row].get()) ? m_columnsArray[indexPath.row] : Ref<ZLGridColumn>();
    const Ref<ZLDICell> dataCell = live(m_row.get()) && column ? m_row->DIcellForDIcolumnID(column->dataItemColumnID()) : Ref<ZLDICell>();
    // A cell used before still has its model, which is filled again instead of being replaced.
    CellViewModelRef model = cell->cellModel();
    if (!model) {
        model = CellViewModel::create();
        cell->setCellModel(model);
    }
    model->setDiCell(dataCell);
    model->setMetaDataColumn(column);
    // The row comes from the data cell, so it is null whenever the cell is, even while m_row is
    // set.
    model->setDiRow(dataCell ? dataCell->row() : Ref<ZLDIRow>());
    m_work.fill(*model);
    // The item view keeps the model it was given; hand it over again after the reset of reuse.
    cell->setCellModel(model);
    cell->drawData();
    kit::view::setBackgroundColor(cell, SkinManager::defaultManager().colors().cellBackgroundColor());
    return cell;
}

// Sends the page the line's model, its cell and the rectangle of its picture. The rectangle is in
// the item view's coordinates, not the cell's, and stays empty when the line has no image view.
void ZLContactsCoverFlowView::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    auto *cell = dynamic_cast<CoverFlowViewCell *>(table->cellForRowAtIndexPath(indexPath));
    TabContainerViewController *delegate = m_popupDelegate.get();
    if (!cell || !delegate)
        return;
    QRect source;
    if (TemplatesItemView *item = cell->templateView())
        if (QWidget *image = item->imageView())
            source = QRect(image->mapTo(item, QPoint()), image->size());
    const CellViewModelRef model = cell->cellModel();
    if (auto lock = m_popupDelegate.lock())
        lock->performActionForCellModel(model, cell, source);
}

bool ZLContactsCoverFlowView::answers(Operation) const
{
    return true;
}

// Reads the skin anew on each call; the font attribute is left out when the skin has no font for
// the bar.
ActionBarConfiguratorRef ZLContactsCoverFlowView::configuratorForActionBar()
{
    SkinManager &skin = SkinManager::defaultManager();
    auto configurator = std::make_shared<ActionBarConfigurator>();
    configurator->setBackgroundColor(skin.colors().cellBackgroundColor());
    configurator->setSeparatorColor(skin.colors().cellSeparatorColor());
    QVariantMap attributes{{ActionBarConfigurator::ForegroundColorAttributeName, QVariant::fromValue(skin.colors().cellSelectedColor())}};
    if (const std::optional<QFont> font = skin.fonts().actionBarText())
        attributes.insert(ActionBarConfigurator::FontAttributeName, QVariant::fromValue(*font));
    configurator->setButtonsAttributes(attributes);
    return configurator;
}

void ZLContactsCoverFlowView::actionBarDidSelectIndex(ActionsBarView *, qint64 index)
{
    // The range is checked before the narrowing: with a 32-bit unsigned, 4294967296 would become
    // index 0.
    if (index < 0 || index > std::numeric_limits<unsigned>::max())
        return;
    if (auto delegate = m_coverFlowDelegate.lock())
        delegate->coverFlowViewDidSelectActionIndex(this, unsigned(index), m_row);
}

void ZLContactsCoverFlowView::actionBarDidSelectMoreWithStartIndex(ActionsBarView *, qint64 startIndex, QWidget *sourceView)
{
    if (startIndex > std::numeric_limits<unsigned>::max())
        return;
    // A negative start index is raised to 0 here, whereas a negative button index is dropped.
    if (auto delegate = m_coverFlowDelegate.lock())
        delegate->coverFlowViewDidSelectMoreActionsWithStartIndex(this, unsigned(std::max<qint64>(0, startIndex)), sourceView, m_row);
}

// On a 320 by 480 card with a picture and a bar of 44, the header takes 112, the picture sits at
// 16,16 with sides of 80, and the label starts at 112 (16 + 80 + 16) and is 192 wide. The bar lies
// at y 436 and the table gets 480 - 112 - 44 = 324. Without a picture the header is 64, the label
// 288 wide and the table 372 high.
void ZLContactsCoverFlowView::layoutSubviews()
{
    const QSize size = this->size();
    const bool hasImage = m_outlets.imageView != nullptr;
    const int header = hasImage ? 112 : 64;
    if (m_outlets.titleView)
        m_outlets.titleView->setGeometry(0, 0, size.width(), header);
    if (m_outlets.imageView)
        m_outlets.imageView->setGeometry(16, (header - 80) / 2, 80, 80);
    if (m_outlets.textLabel) {
        const int left = hasImage ? 112 : 16;
        m_outlets.textLabel->setGeometry(left, 0, std::max(0, size.width() - left - 16), header);
    }
    // The constraint's constant is applied by hand: at 0 the bar is hidden and the table reaches
    // the card's lower edge.
    const int bar = m_outlets.actionBarHeight ? std::max(0, int(m_outlets.actionBarHeight->constant())) : ActionBarHeight;
    if (m_outlets.actionBarView) {
        m_outlets.actionBarView->setGeometry(0, size.height() - bar, size.width(), bar);
        m_outlets.actionBarView->setVisible(bar > 0);
        m_outlets.actionBarView->layoutIfNeeded();
    }
    if (m_outlets.table)
        m_outlets.table->setGeometry(0, header, size.width(), std::max(0, size.height() - header - bar));
    // A card beside the centre is shown as a picture: one taken before this layout lacks what
    // the layout placed (its actions bar, its rows at their heights).
    kit::Carousel::itemViewDidChange(this);
}

void ZLContactsCoverFlowView::resizeEvent(QResizeEvent *event)
{
    kit::LayoutView::resizeEvent(event);
    // The layer's rounded corners, with its contents clipped to them.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
    // A widget's mask also cuts its children, so the header and the bar follow the round corners.
    // It does not scale with the widget and is therefore made anew at each resize.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void ZLContactsCoverFlowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
}
