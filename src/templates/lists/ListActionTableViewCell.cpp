/*
 * Lays a thin separator and an actions bar over an inset card and passes the bar's taps to the
 * list's owner together with the stored row. Outlet setters style their views as they arrive, and
 * layoutSubviews places them. The bar has this cell as its delegate: it gets its look from
 * configuratorForActionBar and reports taps through the two actionBarDidSelect methods. Two orders
 * matter: the bar before the titles, and the separator's height constraint before the separator
 * view.
 */
#include "templates/lists/ListActionTableViewCell.h"

#include "templates/lists/RowFrameViews.h"

#include "actions/ActionsBarView.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

namespace {

// Of the row's width, what lies beside the card on either side (the list's card inset).
constexpr int kCardInset = 8;

double onePixel()
{
    return kit::Screen::main().onePixel();
}

} // namespace

ListActionTableViewCell::ListActionTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
}

void ListActionTableViewCell::awakeFromNib()
{
    setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::view::setBackgroundColor(this, Qt::transparent);
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
}

void ListActionTableViewCell::setActionNames(const QStringList &names)
{
    m_actionNames = names;
    // The bar gets its titles only here. setActionsBarView doesn't hand over titles stored
    // earlier, so names set before the bar is connected stay in the cell.
    if (m_actionsBarView)
        m_actionsBarView->setDrawStringArray(names);
}

void ListActionTableViewCell::setActionsBarView(ActionsBarView *bar)
{
    m_actionsBarView = bar;
    if (bar)
        bar->setDelegate(static_cast<ActionsBarViewDelegate *>(this));
}

void ListActionTableViewCell::setBackView(RowLayerView *view)
{
    m_backView = view;
    if (!view)
        return;
    kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellBackgroundColor());
    view->setCornerRadius(SkinManager::defaultManager().dimensions().listCornerRadius());
    // Clipping makes the corner radius cut child views too, not just the card's own background.
    view->setClipsToBounds(true);
    view->setShouldRasterize(true);
    // The cached picture has to match the screen's pixel density, or the card would look blurred
    // on a 2x screen.
    view->setRasterizationScale(kit::Screen::main().scale());
}

void ListActionTableViewCell::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    // setSeparatorHeight only stores the constraint, so the constant is written here, and
    // layoutSubviews reads it to decide whether the separator takes up room.
    if (m_separatorHeight)
        m_separatorHeight->setConstant(onePixel());
    if (view)
        kit::view::setBackgroundColor(view, Qt::transparent);
}

void ListActionTableViewCell::selectCell(bool selected, bool animated)
{
    if (selected == m_isPresentingSelection)
        return;
    m_isPresentingSelection = selected;
    const QColor target = selected ? SkinManager::defaultManager().colors().listSelectedCell() : QColor(Qt::transparent);
    // The colour goes on the cell itself, behind the transparent content view, while the card
    // keeps its own background.
    kit::animate(animated ? 0.3 : 0.0, 0, kit::AnimationOptionBeginFromCurrentState,
                 [this, target] { kit::view::setBackgroundColor(this, target); });
}

bool ListActionTableViewCell::answers(Operation) const
{
    // Claims whatever operation is asked about, so one added to Operation later is claimed as well
    // and needs its method here.
    return true;
}

void ListActionTableViewCell::actionBarDidSelectIndex(ActionsBarView *, qint64 index)
{
    const kit::DelegateLock<ListActionTableViewCellDelegate> delegate = m_delegate.lock();
    // The bar counts in 64 bits, the owner in int. Clamping stops a large index from wrapping:
    // 4294967296 would narrow to 0, the first action, but arrives as 2147483647. Values below -1
    // arrive as -1. Without an owner the tap is dropped.
    if (delegate)
        delegate->listCellDidSelectActionIndex(this, int(std::clamp<qint64>(index, -1, std::numeric_limits<int>::max())), m_row);
}

void ListActionTableViewCell::actionBarDidSelectMoreWithStartIndex(ActionsBarView *, qint64 startIndex, QWidget *sourceView)
{
    const kit::DelegateLock<ListActionTableViewCellDelegate> delegate = m_delegate.lock();
    if (delegate)
        delegate->listCellDidSelectMoreActionsWithStartIndex(
            this, int(std::clamp<qint64>(startIndex, -1, std::numeric_limits<int>::max())), sourceView, m_row);
}

ActionBarConfiguratorRef ListActionTableViewCell::configuratorForActionBar()
{
    SkinManager &skin = SkinManager::defaultManager();
    // A new object on each call, filled from the current skin, so changing one bar's look can't
    // affect another cell's.
    auto look = std::make_shared<ActionBarConfigurator>();
    look->setBackgroundColor(skin.colors().cellBackgroundColor());
    look->setSeparatorColor(skin.colors().cellSeparatorColor());
    QVariantMap attributes{{ActionBarConfigurator::ForegroundColorAttributeName, QVariant::fromValue(skin.colors().cellSelectedColor())}};
    if (const std::optional<QFont> font = skin.fonts().actionBarText())
        attributes.insert(ActionBarConfigurator::FontAttributeName, QVariant::fromValue(*font));
    look->setButtonsAttributes(attributes);
    return look;
}

void ListActionTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const QRect content = contentView()->rect();
    if (m_backView)
        kit::view::setFrame(m_backView, content.adjusted(kCardInset, 0, -kCardInset, 0));
    // Separator and bar are placed in the card's own coordinates, hence x 0 for both; without a
    // card they fill the content view.
    const QRect card = m_backView ? m_backView->rect() : content;
    // The separator: one device pixel along the card's top, drawn as a point-high view.
    const int separator = m_separatorHeight && m_separatorHeight->constant() > 0 ? 1 : 0;
    if (m_separatorView)
        kit::view::setFrame(m_separatorView, QRect(0, 0, card.width(), separator));
    // In a 320 by 44 row the card is 304 wide; with a separator the bar starts at y 1 and is 43
    // high. A missing or zero height constraint gives it all 44.
    if (m_actionsBarView)
        kit::view::setFrame(m_actionsBarView, QRect(0, separator, card.width(), card.height() - separator));
}
