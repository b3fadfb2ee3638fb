#include "actions/ActionsRightMenuViewController.h"

#include "ui/MenuItemTableViewCell.h"
#include "ui/RightMenuItem.h"
#include "ui/ZLMenuTableHeaderFooterView.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPushButton>

using platform::store::Ref;

namespace {

int rowHeight()
{
    return int(SkinManager::defaultManager().dimensions().listPickerRowHeight());
}

int headerHeight()
{
    return int(SkinManager::defaultManager().dimensions().standardHeaderHeight());
}

int standardRowHeight()
{
    return int(SkinManager::defaultManager().dimensions().standardRowHeight());
}

} // namespace

void ActionsRightMenuViewController::reloadWithActions(const QList<Ref<ZLAction>> &actions)
{
    m_dataSourceArray = actions;
    if (m_actionsTableView)
        m_actionsTableView->reloadData();
}

void ActionsRightMenuViewController::done()
{
    dismiss(true);
}

QString ActionsRightMenuViewController::titleForActionAt(int index) const
{
    if (index < 0 || index >= m_dataSourceArray.size() || !m_dataSourceArray[index])
        return QString();
    const QString name = m_dataSourceArray[index]->name();
    if (!m_row)
        return name;
    const QStringList placeholders = ZLFormats::contentsInParenthesis(name);
    if (placeholders.isEmpty())
        return name;
    return NSStringFormats::replaceTextWithArray(name, placeholders, m_row.get());
}

void ActionsRightMenuViewController::takeScreenShot()
{
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    platform::dispatch::Queue::main()->async([weak] {
        auto menu = std::static_pointer_cast<ActionsRightMenuViewController>(weak.lock());
        if (!menu)
            return;
        // The presenter lets go of the menu as it closes: the choice goes to the delegate the
        // menu had, not through the menu.
        menu->dismiss(false, [detail = menu->m_detailedDelegate] {
            if (const kit::DelegateLock<ZLDetailedDelegate> delegate = detail.lock())
                if (delegate->answers(ZLDetailedDelegate::Operation::ScreenCaptureButtonAction))
                    delegate->screenCaptureButtonAction();
        });
    });
}

void ActionsRightMenuViewController::applyiPhone6PlusFixForHeader(ZLMenuTableHeaderFooterView *header)
{
    if (!header)
        return;
    const kit::TraitCollection traits = traitCollection();
    const bool show = traits.horizontalSizeClass == kit::SizeClass::Compact && traits.verticalSizeClass == kit::SizeClass::Compact
                      && traits.displayScale == 3.0;
    header->showDoneButton(show);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    QObject::connect(header->doneButton(), &QPushButton::clicked, header->doneButton(), [weak] {
        if (auto menu = std::static_pointer_cast<ActionsRightMenuViewController>(weak.lock()))
            menu->done();
    });
}

void ActionsRightMenuViewController::loadView()
{
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    m_actionsTableView = table;
    setView(table);
}

void ActionsRightMenuViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    SkinColors &colors = SkinManager::defaultManager().colors();
    kit::TableView *table = m_actionsTableView;
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    table->setScrollEnabled(true);
    table->setBounces(false);
    table->setSeparatorColor(colors.cellSeparatorColor());
    kit::view::setBackgroundColor(table, colors.containerBackgroundColor());
    table->setTableFooterView(new QWidget);
    table->registerCellClass(ActionCellIdentifier, [] {
        return new kit::TableViewCell(kit::TableViewCell::Style::Default, ActionCellIdentifier);
    });
    table->registerCellClass(ExportCellIdentifier, [] { return MenuItemTableViewCell::fromNib(ExportCellIdentifier); });
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("ActionsRightMenu"));
    // Actions given before the table was made show now.
    table->reloadData();
}

void ActionsRightMenuViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (modalPresentationStyle() != kit::ModalPresentationStyle::Popover)
        return;
    if (m_actionsTableView)
        m_actionsTableView->setBounces(false);
    if (kit::PopoverPresentationController *popover = popoverPresentationController())
        popover->setBackgroundColor(SkinManager::defaultManager().colors().containerBackgroundColor());
    // The size asked for counts the rows at the standard height; the rows are taller and the
    // table scrolls for the rest.
    setPreferredContentSize(QSize(PopoverWidth, headerHeight() + standardRowHeight() * int(m_dataSourceArray.size() + 1)));
}

void ActionsRightMenuViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::ViewController::viewWillTransitionToSize(size, coordinator);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition({}, [weak](kit::TransitionContext &) {
        if (auto menu = std::static_pointer_cast<ActionsRightMenuViewController>(weak.lock()))
            if (menu->m_actionsTableView)
                menu->m_actionsTableView->reloadData();
    });
}

int ActionsRightMenuViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return 1;
}

int ActionsRightMenuViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_dataSourceArray.size()) + 1;
}

kit::TableViewCell *ActionsRightMenuViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    SkinManager &skin = SkinManager::defaultManager();
    const int row = indexPath.row;
    if (row >= m_dataSourceArray.size()) {
        auto *cell = static_cast<MenuItemTableViewCell *>(table->dequeueReusableCell(ExportCellIdentifier, indexPath));
        const ExportMenuItem item;
        if (cell->itemNameLabel())
            cell->itemNameLabel()->setText(item.itemName());
        if (cell->glyphLabel())
            cell->glyphLabel()->setText(item.itemGlyph());
        kit::view::setAccessibilityIdentifier(cell, QStringLiteral("menu-Export"));
        return cell;
    }
    kit::TableViewCell *cell = table->dequeueReusableCell(ActionCellIdentifier, indexPath);
    kit::view::setBackgroundColor(cell, skin.colors().cellBackgroundColor());
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    QLabel *label = cell->textLabel();
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, skin.colors().cellGeneralTextColor());
    label->setPalette(palette);
    if (const std::optional<QFont> font = skin.fonts().generalCellTitle())
        label->setFont(*font);
    const QString title = titleForActionAt(row);
    label->setText(title);
    kit::view::setAccessibilityIdentifier(cell, QStringLiteral("action-") + title);
    return cell;
}

int ActionsRightMenuViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return rowHeight();
}

double ActionsRightMenuViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return headerHeight();
}

double ActionsRightMenuViewController::heightForFooterInSection(kit::TableView *, int)
{
    return 0.1;
}

QWidget *ActionsRightMenuViewController::viewForHeaderInSection(kit::TableView *, int)
{
    auto *header = new ZLMenuTableHeaderFooterView(HeaderIdentifier);
    header->textLabel()->setText(QStringLiteral("Actions").toUpper());
    applyiPhone6PlusFixForHeader(header);
    return header;
}

void ActionsRightMenuViewController::didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (row < 0 || row > m_dataSourceArray.size())
        return;
    if (row == m_dataSourceArray.size()) {
        takeScreenShot();
        return;
    }
    const Ref<ZLAction> action = m_dataSourceArray[row];
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    platform::dispatch::Queue::main()->async([weak, action] {
        auto menu = std::static_pointer_cast<ActionsRightMenuViewController>(weak.lock());
        if (!menu)
            return;
        menu->dismiss(true, [detail = menu->m_detailedDelegate, action] {
            if (const kit::DelegateLock<ZLDetailedDelegate> delegate = detail.lock())
                if (delegate->answers(ZLDetailedDelegate::Operation::ActionsRightMenuDidSelectAction))
                    delegate->actionsRightMenuDidSelectAction(action);
        });
    });
}
