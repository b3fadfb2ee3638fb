/*
 * Runs the place popup: a card with an address header, a flyover and a table of rows. The view
 * setters style each piece as it is handed over and accept null; loading the view then aims the
 * flyover, and each appearance works out the card's top, lays the pieces out and reloads the
 * table. Rows come from m_rowsArray and their texts from m_rowsData, looked up by row ID. Taps
 * come back from the cells and the table, and are either passed on to the delegate or answered
 * with a sheet.
 */
#include "templates/maps/ZLMapDetailedViewController.h"

#include "templates/maps/MapPresentationAnimationController.h"
#include "templates/maps/ZLFlyOverView.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QGraphicsDropShadowEffect>
#include <QPushButton>

#include <algorithm>

// The skin's row height is read once, here. It serves the estimate in optimalTopSpaceForHeight();
// the table itself sizes its rows automatically.
ZLMapDetailedViewController::ZLMapDetailedViewController()
    : m_rowHeight(SkinManager::defaultManager().dimensions().mapRowHeight())
{
}

void ZLMapDetailedViewController::setAddressView(QWidget *view)
{
    m_addressView = view;
    if (!view)
        return;
    QColor background = SkinManager::defaultManager().colors().mapHeaderBackgroundColor();
    background.setAlphaF(0.92f);
    kit::view::setBackgroundColor(view, background);
}

void ZLMapDetailedViewController::setItemsTableView(DetailedTableView *table)
{
    m_itemsTableView = table;
    if (!table)
        return;
    table->setRowHeight(kit::TableView::AutomaticDimension);
    // Stands in for the height of rows that haven't been measured yet.
    table->setEstimatedRowHeight(83);
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    table->setDetailedDelegate(this);
    table->setSeparatorStyleNone(true);
    kit::view::setBackgroundColor(table, Qt::transparent);
    auto *header = new QWidget;
    header->setGeometry(0, 0, table->width(), 0);
    table->setTableHeaderView(header);
}

void ZLMapDetailedViewController::setFlyOverView(ZLFlyOverView *view)
{
    m_flyOverView = view;
    if (view)
        view->setCornerRadius(FlyOverCornerRadius);
}

void ZLMapDetailedViewController::setHeaderView(QWidget *view)
{
    m_headerView = view;
    if (!view)
        return;
    kit::view::setBackgroundColor(view, Qt::transparent);
    // The card's header lifts off the rows below it: a soft shadow one point down, not clipped.
    // The effect draws the header once and keeps the picture until the header changes.
    auto *shadow = new QGraphicsDropShadowEffect(view);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, HeaderShadowOpacity));
    shadow->setBlurRadius(2 * HeaderShadowRadius);
    shadow->setOffset(0, 1);
    // The view takes ownership of the effect and deletes the one it had, so handing over the same
    // header twice doesn't stack shadows.
    view->setGraphicsEffect(shadow);
}

void ZLMapDetailedViewController::setCarImageView(kit::ImageView *view)
{
    m_carImageView = view;
    if (!view)
        return;
    view->setImage(ZLFormats::imageNamed(SkinManager::defaultManager().colors().isDefaultAppearance()
                                             ? QStringLiteral("map_zl_directions")
                                             : QStringLiteral("map_vorn_directions")));
}

void ZLMapDetailedViewController::setHeaderAddressLabel(kit::Label *label)
{
    m_headerAddressLabel = label;
    if (!label)
        return;
    // A skin without a font for this label leaves the label's own font in place.
    label->setFont(SkinManager::defaultManager().fonts().mapHeaderAddress().value_or(label->font()));
    label->setTextColor(SkinManager::defaultManager().colors().mapHeaderTextColor());
}

void ZLMapDetailedViewController::setDirectionsButton(QPushButton *button)
{
    m_directionsButton = button;
    if (!button)
        return;
    kit::view::setAccessibilityIdentifier(button, QStringLiteral("BTNdirection"));
    QObject::connect(button, &QPushButton::clicked, button, [this] { openNavigationControllerForPhone(); });
}

// May be called before the label exists: the text is kept, and viewDidLoad() puts it into the
// label.
void ZLMapDetailedViewController::setAddress(const QString &address)
{
    m_address = address;
    if (m_headerAddressLabel)
        m_headerAddressLabel->setText(address);
}

// Centres the card vertically, but never higher than 97 from the top. The 197 is the header (64)
// plus the flyover (133) in layoutPopup(), so these figures must change together. With rows of 80
// and a height of 800, three rows make a card of 437 and a top of 181.5; ten rows make 997, the
// half difference is negative, and 97 is used.
double ZLMapDetailedViewController::optimalTopSpaceForHeight(double height) const
{
    const double rows = double(m_rowsArray.size());
    return std::max((height - (rows * m_rowHeight + 197.0)) / 2.0, 97.0);
}

void ZLMapDetailedViewController::viewDidLoad()
{
    ZLAlertBaseViewController::viewDidLoad();
    // Aimed with the coordinates held at this moment, so the place has to be set before the view
    // loads. The camera looks down at a 45 degree pitch, facing north.
    if (m_flyOverView)
        m_flyOverView->moveToFlyoverCoordiante(m_placeCoords, 1000, 45, 500, 0);
    if (m_itemsTableView)
        m_itemsTableView->setRowHeight(kit::TableView::AutomaticDimension);
    if (m_headerAddressLabel)
        m_headerAddressLabel->setText(m_address);
    kit::view::setBackgroundColor(view(), QColor::fromRgbF(1, 1, 1, 0.3f));
}

void ZLMapDetailedViewController::viewWillAppear(bool animated)
{
    ZLAlertBaseViewController::viewWillAppear(animated);
    // Must come before layoutPopup(), which reads this constant back as the card's top.
    if (m_headerTop)
        m_headerTop->setConstant(optimalTopSpaceForHeight(kit::Screen::main().bounds().height()));
    layoutPopup();
    // The table may have been asked for its rows while it was built, before the owner set them.
    if (m_itemsTableView)
        m_itemsTableView->reloadData();
}

void ZLMapDetailedViewController::viewDidAppear(bool animated)
{
    ZLAlertBaseViewController::viewDidAppear(animated);
    // Keys go to the popup, not to the map it covers.
    if (QWidget *root = viewIfLoaded())
        root->setFocus(Qt::OtherFocusReason);
}

// The space around the card is the popup's own, so the kit finds no outside to tap: Escape
// closes the popup as a tap there does.
bool ZLMapDetailedViewController::closeOnEscape()
{
    close();
    return true;
}

void ZLMapDetailedViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    ZLAlertBaseViewController::viewWillTransitionToSize(size, coordinator);
    // Held weakly, so a pending transition doesn't keep a closed popup alive. The height is copied
    // because `size` is a reference that may be gone when the block runs.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    const double height = size.height();
    coordinator.animateAlongsideTransition([weak, height](kit::TransitionContext &) {
        auto popup = std::static_pointer_cast<ZLMapDetailedViewController>(weak.lock());
        if (!popup || !popup->m_headerTop)
            return;
        popup->m_headerTop->setConstant(popup->optimalTopSpaceForHeight(height));
        popup->layoutPopup();
    });
}

// Places the pieces by hand from the root's size and the three header constraints. Any piece may
// be absent. Checking isViewLoaded() first keeps this from loading the view as a side effect.
void ZLMapDetailedViewController::layoutPopup()
{
    QWidget *root = isViewLoaded() ? view() : nullptr;
    if (!root)
        return;
    const int width = root->width();
    const int height = root->height();
    if (m_blurView)
        m_blurView->setGeometry(root->rect());
    // On a wide screen the card keeps a readable width, centred.
    const int side = width > 600 ? (width - 480) / 2 : 16;
    // A width of 1000 gives sides of 260 and a card of exactly 480; a width of 600 still gets
    // sides of 16 and a card of 568.
    if (m_headerLeft)
        m_headerLeft->setConstant(side);
    if (m_headerRight)
        m_headerRight->setConstant(side);
    const int left = m_headerLeft ? int(m_headerLeft->constant()) : side;
    const int right = m_headerRight ? int(m_headerRight->constant()) : side;
    const int top = m_headerTop ? int(m_headerTop->constant()) : 97;
    const int cardWidth = std::max(0, width - left - right);
    if (m_containerView)
        m_containerView->setGeometry(left, top, cardWidth, std::max(0, height - top));
    constexpr int headerHeight = 64;
    constexpr int flyOverHeight = 133;
    if (m_headerView)
        m_headerView->setGeometry(0, 0, cardWidth, headerHeight);
    if (m_addressView)
        m_addressView->setGeometry(0, 0, cardWidth, headerHeight);
    // The 40-point icon has 12 points above, below and to its right within the 64-point header.
    // The button covers the last 60 points at full header height, so its tap area is larger than
    // the icon. The label ends 68 points from the right edge, 8 short of the button.
    if (m_carImageView)
        m_carImageView->setGeometry(cardWidth - 52, 12, 40, 40);
    if (m_directionsButton)
        m_directionsButton->setGeometry(cardWidth - 60, 0, 60, headerHeight);
    if (m_headerAddressLabel)
        m_headerAddressLabel->setGeometry(16, 0, std::max(0, cardWidth - 16 - 68), headerHeight);
    if (m_flyOverContainerView)
        m_flyOverContainerView->setGeometry(0, headerHeight, cardWidth, flyOverHeight);
    if (m_flyOverView)
        m_flyOverView->setGeometry(0, 0, cardWidth, flyOverHeight);
    // The table gets what is left under the flyover and scrolls if its rows need more: a height of
    // 800 with the top at 97 leaves 506. On a very low window the height stops at 0 instead of
    // going negative.
    if (m_itemsTableView)
        m_itemsTableView->setGeometry(0, headerHeight + flyOverHeight, cardWidth,
                                      std::max(0, height - top - headerHeight - flyOverHeight));
}

int ZLMapDetailedViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_rowsArray.size());
}

kit::TableViewCell *ZLMapDetailedViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    auto *cell = dynamic_cast<MapDetailedTableViewCell *>(table->dequeueReusableCell(MapDetailedTableViewCell::ReuseIdentifier, indexPath));
    // An index outside the array returns the cell as dequeued, because at() must not be called
    // with it.
    if (!cell || indexPath.row < 0 || indexPath.row >= m_rowsArray.size())
        return cell;
    const platform::store::Ref<ZLDIRow> &row = m_rowsArray.at(indexPath.row);
    if (indexPath.row == m_rowsArray.size() - 1)
        cell->roundDown();
    // A null row has no ID to look up and is treated like a row without texts.
    const auto texts = row ? m_rowsData.constFind(row->rowID()) : m_rowsData.constEnd();
    if (texts != m_rowsData.constEnd()) {
        cell->setDelegate(this);
        // A missing key becomes nullopt, while a stored empty text stays an empty string, so the
        // model keeps the two apart.
        const auto text = [&](const QString &key) -> std::optional<QString> {
            const auto found = texts->constFind(key);
            return found == texts->constEnd() ? std::nullopt : std::optional<QString>(found.value());
        };
        cell->setCellModel(MapCellModel{text(kSubject), text(kPhone), text(kAdditionalInfo), row, m_hasNavigation});
    } else {
        // A reused cell would still show, and dial, another row's texts: a row without texts
        // shows none and has no number.
        cell->setDelegate(nullptr);
        cell->setCellModel(MapCellModel{std::nullopt, std::nullopt, std::nullopt, row, m_hasNavigation});
    }
    return cell;
}

void ZLMapDetailedViewController::detailedTableViewDidSelectEmprySpace(DetailedTableView *)
{
    // The popup doesn't dismiss itself here; it tells its delegate, and without one the tap has no
    // effect.
    if (ZLMapDetailedViewControllerDelegate *delegate = m_delegate.get())
        delegate->mapDetailedViewControllerDidEnd(this);
}

void ZLMapDetailedViewController::mapCell(MapDetailedTableViewCell *, const platform::store::Ref<ZLDIRow> &row)
{
    // After the cell's own tap handling has finished.
    auto self = std::static_pointer_cast<ZLMapDetailedViewController>(shared_from_this());
    // The block holds the popup and the row until it runs, but looks the delegate up only then, so
    // one that has gone in the meantime isn't called.
    platform::dispatch::Queue::main()->async([self, row] {
        if (ZLMapDetailedViewControllerDelegate *delegate = self->m_delegate.get())
            delegate->mapDetailedViewController(self.get(), row);
    });
}

// The source view becomes the anchor of the phone sheet; an empty number opens no sheet.
void ZLMapDetailedViewController::mapCell(MapDetailedTableViewCell *, const QString &phone, QWidget *sourceView)
{
    openPhoneController(phone, sourceView);
}

// One animation class serves both directions: true here for presenting, false in
// animatorForDismiss().
kit::Ref<kit::AnimatedTransitioning> ZLMapDetailedViewController::animatorForPresent()
{
    return std::make_shared<MapPresentationAnimationController>(true);
}

kit::Ref<kit::AnimatedTransitioning> ZLMapDetailedViewController::animatorForDismiss()
{
    return std::make_shared<MapPresentationAnimationController>(false);
}
