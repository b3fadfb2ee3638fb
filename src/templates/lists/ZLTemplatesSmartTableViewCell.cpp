/*
 * Fills one list row from its cell view model, then measures it and places its views by hand.
 * draw() chooses by column type the subtitle, the icon, the column type written back to the model
 * and whether the row gets a swipe panel; a tap on a panel item comes back through didTapItem()
 * and goes to the delegate with that model. The layout constraints serve as stores of numbers
 * here: heightForWidth() and layOutInsideContent() read their constants and compute frames from
 * them. Cells are reused, so prepareForReuse() undoes what draw() changed, except for the panel,
 * which stays with the cell once built.
 */
#include "templates/lists/ZLTemplatesSmartTableViewCell.h"

#include "templates/base/BoxFolderLinks.h"
#include "templates/base/ZLDetector.h"

#include "ui/SmartPanItemView.h"

#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "Model/ZLStringExtensions.h"

#include "platform/foundation/Dispatch.h"
#include "platform/imagepicker/ImagePickerController.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Gives 0 for a constraint that is gone or inactive, so the space it stands for collapses in both
// the height and the frames.
double smartConstantOf(const std::weak_ptr<kit::LayoutConstraint> &c)
{
    const kit::Ref<kit::LayoutConstraint> constraint = c.lock();
    return constraint && constraint->isActive() ? constraint->constant() : 0;
}

} // namespace

ZLTemplatesSmartTableViewCell::ZLTemplatesSmartTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLGroupedRowTableViewCell(reuseIdentifier, parent)
{
}

ZLTemplatesSmartTableViewCell::~ZLTemplatesSmartTableViewCell() = default;

void ZLTemplatesSmartTableViewCell::setCellContainerView(QWidget *view)
{
    // The previous view is released first, so the events of a replaced container no longer pass
    // through this cell.
    if (m_cellContainerView)
        m_cellContainerView->removeEventFilter(this);
    m_cellContainerView = view;
    if (view) {
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellBackgroundColor());
        // The filter is what lets the cell follow width changes made to the content from outside
        // its own layout pass, such as while the panel slides it.
        view->installEventFilter(this);
    }
}

bool ZLTemplatesSmartTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cellContainerView && event->type() == QEvent::Resize)
        layOutInsideContent();
    // The resize is only observed, not consumed: the base class still decides whether the event
    // goes on.
    return ZLGroupedRowTableViewCell::eventFilter(watched, event);
}

void ZLTemplatesSmartTableViewCell::setSubTitleLabel(kit::Label *label)
{
    m_subTitleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // A skin without a subtitle font leaves the label with the font it was loaded with.
    if (const std::optional<QFont> font = skin.fonts().templatesCellSubtitle())
        label->setFont(*font);
    label->setTextColor(skin.colors().generalTextColor());
}

void ZLTemplatesSmartTableViewCell::setIconImageViewWidth(const kit::Ref<kit::LayoutConstraint> &c)
{
    m_iconImageViewWidth = c;
    // Remembered for prepareForReuse(), so the constraint has to be connected while it still holds
    // its loaded constant, before draw() can write 44 into it. A null constraint leaves the
    // earlier remembered width in place.
    if (c)
        m_loadedIconWidth = c->constant();
}

void ZLTemplatesSmartTableViewCell::setIconImageTrailing(const kit::Ref<kit::LayoutConstraint> &c)
{
    m_iconImageTrailing = c;
    if (c)
        m_loadedIconTrailing = c->constant();
}

void ZLTemplatesSmartTableViewCell::setTextSpacingConstraint(const kit::Ref<kit::LayoutConstraint> &c)
{
    m_textSpacingConstraint = c;
    // The appearance is read once, at connection. The 0 is written into the constraint itself, so
    // the row height and the label positions both pick it up.
    if (c && !SkinManager::defaultManager().colors().isDefaultAppearance())
        c->setConstant(0);
}

void ZLTemplatesSmartTableViewCell::setHelperViewTop(const kit::Ref<kit::LayoutConstraint> &c)
{
    m_helperViewTop = c;
    if (c && !SkinManager::defaultManager().colors().isDefaultAppearance())
        c->setConstant(11.5);
}

KOVPanContainer *ZLTemplatesSmartTableViewCell::panContainer() const
{
    // The panel is found by its tag, not through a stored pointer. The result is null until
    // addPanView() has run, and also if a view of another class carries the tag.
    return dynamic_cast<KOVPanContainer *>(kit::view::viewWithTag(containerView(), PanTag));
}

QImage ZLTemplatesSmartTableViewCell::rowIcon(const QString &name, bool isEmpty) const
{
    // Every fill of a row would otherwise read and recolour the package image again: a scroll
    // frame fills a screen of rows. Keyed by the colour too, so a changed skin draws anew.
    SkinColors &colors = SkinManager::defaultManager().colors();
    const QColor color = isEmpty ? colors.cellDisabledColor() : colors.cellSelectedColor();
    // One store for all cells, kept for the life of the process and used without a lock, hence the
    // main thread rule. It grows only with the number of name and colour pairs.
    static QHash<QString, QImage> icons;
    // For example, "email_icon" in opaque red gets the key "email_icon|ffff0000".
    const QString key = name + QLatin1Char('|') + QString::number(color.rgba(), 16);
    auto found = icons.constFind(key);
    if (found != icons.constEnd())
        return *found;
    const QImage image = maskedImage(name, isEmpty);
    // A null image is not kept, so the next fill tries to make it again.
    if (!image.isNull())
        icons.insert(key, image);
    return image;
}

void ZLTemplatesSmartTableViewCell::typeIcon(const QString &name, bool isEmpty)
{
    if (m_iconImageView)
        m_iconImageView->setImage(rowIcon(name, isEmpty));
}

void ZLTemplatesSmartTableViewCell::setSwipeGesturesEnabled(bool enabled)
{
    // Does nothing without a panel, so draw() has to call addPanView() first. Disabling the
    // recognizers keeps the panel in place, ready for a later row that has a value.
    KOVPanContainer *panel = panContainer();
    if (!panel || !panel->content())
        return;
    for (const kit::Ref<kit::GestureRecognizer> &recognizer : kit::gestureRecognizers(panel->content()))
        recognizer->setEnabled(enabled);
}

void ZLTemplatesSmartTableViewCell::draw()
{
    adjustSeparator();
    const CellViewModelRef &model = cellModel();
    if (!model)
        return;
    const ZLDICell *cell = model->diCell().get();
    // A missing cell and a null value both become an empty string, so the branches below need only
    // isEmpty().
    QString value = cell && !cell->value().isNull() ? cell->value() : QString(QLatin1String(""));
    const ZLGridColumn *column = model->metaDataColumn().get();
    if (kit::Label *title = titleLabel())
        title->setText(column ? column->columnFriendlyName() : QString());
    // The plain value goes in first; only the branches that show another text replace it through
    // setSubtitle().
    if (m_subTitleLabel)
        m_subTitleLabel->setText(value);
    // Marked before the early return, so a row without a column type is laid out for its new texts
    // too.
    setNeedsContentLayout();
    if (!column || column->columnType().isNull())
        return;
    const QString type = column->columnType();
    auto setSubtitle = [this](const QString &text) {
        if (m_subTitleLabel)
            m_subTitleLabel->setText(text);
    };

    // Address stands outside the chain below, so an address column that also has a navigation goes
    // on into the navigation branch, which can then replace the column type set here.
    if (type == QLatin1String("Address")) {
        addPanView();
        model->setColumnType(QStringLiteral("Address"));
        typeIcon(QStringLiteral("address_icon"), value.isEmpty());
        setSwipeGesturesEnabled(!value.isEmpty());
    }

    if (type == QLatin1String("BoxFolder")) {
        // For a Box folder a non-empty value is not enough: the link has to be valid for the icon
        // to take the active colour and for the swipe to work.
        const bool valid = BoxFolderLinks::isValidBoxUrl(value);
        setSubtitle(BoxFolderLinks::boxFolderName(value));
        addPanView();
        model->setColumnType(QStringLiteral("BoxFolder"));
        typeIcon(QStringLiteral("icon_folder"), !valid);
        setSwipeGesturesEnabled(valid);
    } else if (type == QLatin1String("Email")) {
        model->setColumnType(QStringLiteral("Email"));
        typeIcon(QStringLiteral("email_icon"), value.isEmpty());
    } else if (type == QLatin1String("Phone")) {
        addPanView();
        model->setColumnType(QStringLiteral("Phone"));
        // phoneItems() makes the same test without regard to letter case, so change both together
        // or the icon and the panel's actions will disagree.
        const bool mobile = column->phoneType().toLower() == QLatin1String("mobile");
        typeIcon(mobile ? QStringLiteral("phone_icon") : QStringLiteral("land_phone_icon"), value.isEmpty());
        setSwipeGesturesEnabled(!value.isEmpty());
    } else if (type == QLatin1String("URL")) {
        // The untouched value is kept because value is replaced by the link's title on the next
        // line, while startCompanyIcon() later compares with what the cell stores. Passing the
        // title would make that comparison fail whenever the two differ.
        const QString rawValue = value;
        value = ZLStringExtensions::hrefLinkTitle(value);
        model->setColumnType(QStringLiteral("URL"));
        typeIcon(QStringLiteral("url_icon"), value.isEmpty());
        setSubtitle(ZLDetector::hostNameForUrl(value));
        // The general link icon set above stays visible until the company icon arrives.
        if (!value.isEmpty())
            startCompanyIcon(rawValue);
    } else if (type == QLatin1String("DeepLink")) {
        model->setColumnType(QStringLiteral("DeepLink"));
        // Other deep links keep the plain value as their subtitle and get no icon here.
        if (column->content().toLower() == QLatin1String("salesforce")) {
            if (m_iconImageView)
                m_iconImageView->setImage(ZLFormats::imageNamed(QStringLiteral("Salesforce")));
            // The wider icon and gap stay in the constraints until prepareForReuse() restores the
            // loaded constants.
            if (kit::Ref<kit::LayoutConstraint> width = m_iconImageViewWidth.lock())
                width->setConstant(44);
            if (kit::Ref<kit::LayoutConstraint> trailing = m_iconImageTrailing.lock())
                trailing->setConstant(20);
            setSubtitle(QStringLiteral("SalesForce"));
        }
    } else if (column->navigation()) {
        if (column->format()) {
            const QString formatted = NSStringFormats::formatForGridColumn(value, column);
            // A null result from the formatter becomes an empty text. Without a format the
            // subtitle keeps the plain value set earlier.
            setSubtitle(formatted.isNull() ? QString(QLatin1String("")) : formatted);
        }
        // Content "true" ties the arrow to the value: with an empty value the arrow is cleared and
        // the column type is left alone, with "5" both are set. For any other content the row
        // navigates even when empty.
        const bool onlyWithValue = column->content().toLower() == QLatin1String("true");
        if (!onlyWithValue || !value.isEmpty()) {
            model->setColumnType(QStringLiteral("Navigation"));
            if (m_navImageView)
                m_navImageView->setImage(rowIcon(QStringLiteral("navigation_icon_arrow"), false));
        } else if (m_navImageView) {
            m_navImageView->setImage({});
        }
    }
}

void ZLTemplatesSmartTableViewCell::startCompanyIcon(const QString &rawValue)
{
    // The cell may be destroyed while the lookup runs. The worker only carries this pointer along;
    // it is read on the main queue, where widgets live.
    QPointer<ZLTemplatesSmartTableViewCell> weakCell(this);
    // The shared concurrent queue: a pool per fill would start threads for every link row on
    // screen. The work reads no view and no store object; only the main-queue step does.
    platform::dispatch::Queue::global()->async([weakCell, rawValue] {
        QImage icon = ZLDetector::companyIconForUrl(rawValue);
        platform::dispatch::Queue::main()->async([weakCell, rawValue, icon = std::move(icon)] {
            ZLTemplatesSmartTableViewCell *cell = weakCell.data();
            if (!cell || !cell->cellModel())
                return;
            const ZLDICell *diCell = cell->cellModel()->diCell().get();
            // Filled for another row meanwhile: the icon is not this row's.
            if (!diCell || diCell->value().isNull() || diCell->value() != rawValue)
                return;
            if (cell->m_iconImageView)
                cell->m_iconImageView->setImage(
                    ZLFormats::maskedIcon(icon, SkinManager::defaultManager().colors().cellSelectedColor()));
        });
    });
}

QRect ZLTemplatesSmartTableViewCell::popUpSourceRect() const
{
    if (!m_iconImageView)
        return {};
    // The owner anchors popovers at this rectangle with the cell as the origin view: the icon's
    // frame in its parent's coordinates would point at the card's corner instead.
    return QRect(m_iconImageView->mapTo(this, QPoint(0, 0)), m_iconImageView->size());
}

void ZLTemplatesSmartTableViewCell::prepareForReuse()
{
    ZLGroupedRowTableViewCell::prepareForReuse();
    if (kit::Label *title = titleLabel())
        title->setText(QLatin1String(""));
    if (m_subTitleLabel)
        m_subTitleLabel->setText(QLatin1String(""));
    // draw() sets an icon only for some column types, so without this a plain navigation row would
    // show the icon of the row before it.
    if (m_iconImageView)
        m_iconImageView->setImage({});
    if (m_navImageView)
        m_navImageView->setImage({});
    // A Salesforce link widens the icon; a reused cell shows other rows at the usual icon size.
    if (kit::Ref<kit::LayoutConstraint> width = m_iconImageViewWidth.lock())
        width->setConstant(m_loadedIconWidth);
    if (kit::Ref<kit::LayoutConstraint> trailing = m_iconImageTrailing.lock())
        trailing->setConstant(m_loadedIconTrailing);
}

void ZLTemplatesSmartTableViewCell::addPanView()
{
    if (m_hasPan)
        return;
    // Asked before anything is built: a column type without actions yields no items and so no
    // panel. The null argument is fine because containerItems() does not use it.
    std::vector<KOVPanContainerItem> items = containerItems(nullptr);
    if (items.empty())
        return;
    QWidget *container = containerView();
    if (!container || !m_cellContainerView)
        return;
    // Set only after every check has passed, so an attempt made before the views were connected is
    // repeated at the next draw().
    m_hasPan = true;
    kit::view::setAutoresizingMask(m_cellContainerView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    auto *panel = new KOVPanContainer(container->rect(), m_cellContainerView, std::move(items), this, ItemWidth);
    panel->setDelegate(static_cast<KOVPanContainerViewDelegate *>(this));
    kit::view::setAutoresizingMask(panel, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    // panContainer() depends on this tag. Without it draw() could not switch the swipe on or off,
    // and layOutContainer() would treat the row as one without a panel.
    kit::view::setTag(panel, PanTag);
    kit::view::addSubview(container, panel);
    if (RowFrameRootView *root = frameRoot()) {
        root->setNeedsLayout();
        root->layoutIfNeeded();
    }
}

std::vector<KOVPanContainerItem> ZLTemplatesSmartTableViewCell::containerItems(KOVPanContainer *)
{
    const CellViewModelRef &model = cellModel();
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    if (!column)
        return {};
    // The items follow the model the cell holds at the time of the call, not the row for which the
    // panel was first built.
    const QString type = column->columnType();
    if (type == QLatin1String("Phone"))
        return phoneItems();
    if (type == QLatin1String("Address"))
        return addressItems();
    if (type == QLatin1String("BoxFolder"))
        return boxItems();
    return {};
}

std::vector<KOVPanContainerItem> ZLTemplatesSmartTableViewCell::phoneItems() const
{
    const CellViewModelRef &model = cellModel();
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    if (column && column->phoneType().toLower() == QLatin1String("mobile"))
        return {panItem(KOVPanItemType::more), panItem(KOVPanItemType::text), panItem(KOVPanItemType::callCellular)};
    // Any phone type other than "mobile", an empty one included, and a missing column get the
    // landline actions.
    return {panItem(KOVPanItemType::more), panItem(KOVPanItemType::callLandline)};
}

std::vector<KOVPanContainerItem> ZLTemplatesSmartTableViewCell::addressItems() const
{
    return {panItem(KOVPanItemType::waze), panItem(KOVPanItemType::googleMaps), panItem(KOVPanItemType::appleMaps)};
}

std::vector<KOVPanContainerItem> ZLTemplatesSmartTableViewCell::boxItems() const
{
    std::vector<KOVPanContainerItem> items;
    using platform::imagepicker::ImagePickerController;
    using platform::imagepicker::SourceType;
    if (ImagePickerController::isSourceTypeAvailable(SourceType::Camera))
        items.push_back(panItem(KOVPanItemType::camera));
    if (ImagePickerController::isSourceTypeAvailable(SourceType::PhotoLibrary))
        items.push_back(panItem(KOVPanItemType::photos));
    // The folder item does not depend on a picker source, so a Box row has at least one action.
    items.push_back(panItem(KOVPanItemType::folder));
    return items;
}

KOVPanContainerItemView *ZLTemplatesSmartTableViewCell::viewForItem(const KOVPanContainerItem &item)
{
    return itemViewForPanContainer(item);
}

// Loads one item view and dresses it for the item's type; null if the view cannot be loaded. The
// icon is a character of a font set as label text, so font and character have to be set together,
// or another glyph would appear.
SmartPanItemView *ZLTemplatesSmartTableViewCell::itemViewForPanContainer(const KOVPanContainerItem &item)
{
    auto *view = kit::Nib::loadFirst<SmartPanItemView>(QStringLiteral("SmartPanItemView"), kit::NibOwner(static_cast<QObject *>(this)));
    if (!view)
        return nullptr;
    view->setPanContainerItem(item);
    const KOVPanItemIconAndTitle look = iconAndTitle(item.itemType);
    if (kit::Label *icon = view->iconLabel()) {
        icon->setFont(look.charFont);
        icon->setText(look.character);
        icon->setTextColor(look.color);
    }
    if (kit::Label *title = view->titleLabel()) {
        title->setTextColor(look.color);
        title->setText(look.title);
    }
    return view;
}

void ZLTemplatesSmartTableViewCell::didTapItem(KOVPanContainer *container, const KOVPanContainerItem &item)
{
    // Closed before the checks below, so the panel also shuts when the tap leads to no action.
    if (container)
        container->animateClose(1.0);
    // Held by value: if the owner's handler refills this cell during the call, model still refers
    // to the row that was tapped.
    const CellViewModelRef model = cellModel();
    if (!model)
        return;
    // The column type tested here is the one draw() wrote into the model. A Box tap without a
    // valid link stops here and does not reach the owner.
    if (model->columnType() == QLatin1String("BoxFolder") && model->diCell() && !BoxFolderLinks::isValidBoxUrl(model->diCell()->value()))
        return;
    if (kit::DelegateLock<ZLTemplatesBaseTableViewCellDelegate> owner = lockDelegate())
        owner->ZLTemplateCell(this, model, item.itemType);
}

int ZLTemplatesSmartTableViewCell::subtitleHeight() const
{
    // One line of the label's present font, whatever the text's length, which is why the row
    // height does not depend on the width.
    return m_subTitleLabel ? QFontMetrics(m_subTitleLabel->font()).lineSpacing() : 0;
}

int ZLTemplatesSmartTableViewCell::heightForWidth(int) const
{
    // Constants are rounded to whole pixels, halves away from zero, so a top of 11.5 counts as 12.
    const int top = int(std::lround(smartConstantOf(m_helperViewTop)));
    const int spacing = int(std::lround(smartConstantOf(m_textSpacingConstraint)));
    // With top 12, title 20, spacing 4 and subtitle 17 this gives 12 + 20 + 4 + 17 + 12 = 65. With
    // title 18, spacing 0 and subtitle 15 it gives 57, which the next line raises to 60 before the
    // frame adds its own share.
    const int content = top + titleHeight() + spacing + subtitleHeight() + BottomPadding;
    return frame().rowHeightForContainerHeight(std::max(MinimumContentHeight, content));
}

void ZLTemplatesSmartTableViewCell::layOutContainer(const QSize &)
{
    QWidget *container = containerView();
    if (!container || !m_cellContainerView)
        return;
    const QRect bounds = container->rect();
    if (KOVPanContainer *panel = panContainer()) {
        kit::view::setFrame(panel, bounds);
        // The content keeps the panel's open or closed offset and its right edge at the panel's.
        const int x = kit::view::frame(m_cellContainerView).x();
        // In a container 320 wide, an offset of 80 leaves a content width of 240, while an offset
        // of -80 keeps the full 320.
        kit::view::setFrame(m_cellContainerView, QRect(x, 0, std::max(0, bounds.width() - std::max(0, x)), bounds.height()));
    } else {
        kit::view::setFrame(m_cellContainerView, bounds);
    }
    // Called directly because Qt sends a resize event only when the size changes; new fonts or
    // constraint constants at the same size would otherwise not reach the views.
    layOutInsideContent();
}

void ZLTemplatesSmartTableViewCell::layOutInsideContent()
{
    if (!m_cellContainerView)
        return;
    const int w = m_cellContainerView->width();
    const int h = m_cellContainerView->height();
    const int iconWidth = int(std::lround(smartConstantOf(m_iconImageViewWidth)));
    const int iconTrailing = int(std::lround(smartConstantOf(m_iconImageTrailing)));
    if (m_iconImageView)
        kit::view::setFrame(m_iconImageView, QRect(TextInset, (h - IconSize) / 2, iconWidth, IconSize));
    // The arrow's place is reserved even when no arrow is shown, so texts end at the same edge in
    // all rows of one width.
    const int arrowX = w - TextInset - ArrowSize;
    if (m_navImageView)
        kit::view::setFrame(m_navImageView, QRect(arrowX, (h - ArrowSize) / 2, ArrowSize, ArrowSize));
    // Icon width 24 and trailing 12 start the text at 16 + 24 + 12 = 52; the Salesforce values 44
    // and 20 move it to 80.
    const int textX = TextInset + iconWidth + iconTrailing;
    // At width 320 the arrow starts at 290, so text from 52 is 290 - 8 - 52 = 230 wide. The lower
    // bound of 1 covers content narrowed below the icon and arrow.
    const int textWidth = std::max(1, arrowX - 8 - textX);
    const int spacing = int(std::lround(smartConstantOf(m_textSpacingConstraint)));
    const int textHeight = titleHeight() + spacing + subtitleHeight();
    // The two labels are centred as one block and start at 0 if they are taller than the content.
    // The helper top constant plays no part here; it only adds to the height in heightForWidth().
    const int top = std::max(0, (h - textHeight) / 2);
    if (kit::Label *title = titleLabel())
        kit::view::setFrame(title, QRect(textX, top, textWidth, titleHeight()));
    if (m_subTitleLabel)
        kit::view::setFrame(m_subTitleLabel, QRect(textX, top + titleHeight() + spacing, textWidth, subtitleHeight()));
}
