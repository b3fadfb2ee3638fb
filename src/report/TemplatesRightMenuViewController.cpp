// Complete types for the guarded view pointers of the headers below.
#include "platform/kit/BlurView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/ZLEmptyStateView.h"
#include <QProgressBar>

#include "report/TemplatesRightMenuViewController.h"

#include "ui/MenuItemTableViewCell.h"
#include "ui/ZLMenuTableHeaderFooterView.h"
#include "ui/ZLRightMenuDataSource.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kMenuCell = QStringLiteral("menuCell");

int rowHeight()
{
    return int(SkinManager::defaultManager().dimensions().listPickerRowHeight());
}

int headerHeight()
{
    return int(SkinManager::defaultManager().dimensions().standardHeaderHeight());
}

} // namespace

void TemplatesRightMenuViewController::reloadWithMenuItemsForTemplateType(const QString &templateType)
{
    m_menuItemsArray = ZLRightMenuDataSource::menuItemsForTemplateType(templateType, m_isParameterized, m_hasDescription, m_actions,
                                                                      ZLCoreData::backStackArray().size() > 1);
    m_actionsArray = m_actions;
    if (m_menuTableView)
        m_menuTableView->reloadData();
}

void TemplatesRightMenuViewController::done()
{
    dismiss(true);
}

void TemplatesRightMenuViewController::applyiPhone6PlusFixForHeader(ZLMenuTableHeaderFooterView *header)
{
    if (!header)
        return;
    const kit::TraitCollection traits = traitCollection();
    const bool show = traits.horizontalSizeClass == kit::SizeClass::Compact && traits.verticalSizeClass == kit::SizeClass::Compact
                      && traits.displayScale == 3.0;
    header->showDoneButton(show);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    QObject::connect(header->doneButton(), &QPushButton::clicked, header->doneButton(), [weak] {
        if (auto menu = std::dynamic_pointer_cast<TemplatesRightMenuViewController>(weak.lock()))
            menu->done();
    });
}

void TemplatesRightMenuViewController::loadView()
{
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    m_menuTableView = table;
    setView(table);
}

void TemplatesRightMenuViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    SkinColors &colors = SkinManager::defaultManager().colors();
    kit::TableView *table = m_menuTableView;
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    table->setScrollEnabled(true);
    table->setBounces(false);
    table->setSeparatorColor(colors.cellSeparatorColor());
    kit::view::setBackgroundColor(table, colors.containerBackgroundColor());
    // No separators below the last row.
    table->setTableFooterView(new QWidget);
    table->registerCellClass(kMenuCell, [] { return MenuItemTableViewCell::fromNib(kMenuCell); });
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("RightMenu"));
}

void TemplatesRightMenuViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (modalPresentationStyle() != kit::ModalPresentationStyle::Popover)
        return;
    if (m_menuTableView)
        m_menuTableView->setBounces(false);
    if (kit::PopoverPresentationController *popover = popoverPresentationController())
        popover->setBackgroundColor(SkinManager::defaultManager().colors().containerBackgroundColor());
    if (m_menuItemsArray.isEmpty())
        return;
    int height = headerHeight();
    if (!m_actionsArray.isEmpty())
        height += headerHeight();
    height += rowHeight() * int(m_menuItemsArray.size() + m_actionsArray.size());
    setPreferredContentSize(QSize(PopoverWidth, height));
}

void TemplatesRightMenuViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::ViewController::viewWillTransitionToSize(size, coordinator);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition({}, [weak](kit::TransitionContext &) {
        if (auto menu = std::dynamic_pointer_cast<TemplatesRightMenuViewController>(weak.lock()))
            if (menu->m_menuTableView)
                menu->m_menuTableView->reloadData();
    });
}

int TemplatesRightMenuViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return m_actionsArray.isEmpty() ? 1 : 2;
}

int TemplatesRightMenuViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    return int(section == 0 ? m_menuItemsArray.size() : m_actionsArray.size());
}

kit::TableViewCell *TemplatesRightMenuViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (indexPath.section == 0) {
        auto *cell = static_cast<MenuItemTableViewCell *>(table->dequeueReusableCell(kMenuCell, indexPath));
        const RightMenuItemRef item = row >= 0 && row < m_menuItemsArray.size() ? m_menuItemsArray.at(row) : RightMenuItemRef();
        if (cell->itemNameLabel())
            cell->itemNameLabel()->setText(item ? item->itemName() : QString());
        if (cell->glyphLabel())
            cell->glyphLabel()->setText(item ? item->itemGlyph() : QString());
        kit::view::setAccessibilityIdentifier(cell, QStringLiteral("menu-") + (item ? item->itemName() : QString()));
        return cell;
    }
    // A fresh cell each time, as the actions are few.
    auto *cell = new kit::TableViewCell(kit::TableViewCell::Style::Default);
    const platform::store::Ref<ZLAction> action = row >= 0 && row < m_actionsArray.size() ? m_actionsArray.at(row) : platform::store::Ref<ZLAction>();
    SkinManager &skin = SkinManager::defaultManager();
    cell->textLabel()->setTextFormat(Qt::PlainText);
    cell->textLabel()->setText(action ? action->name() : QString());
    QPalette palette = cell->textLabel()->palette();
    palette.setColor(QPalette::WindowText, skin.colors().cellGeneralTextColor());
    cell->textLabel()->setPalette(palette);
    if (const std::optional<QFont> font = skin.fonts().generalCellTitle())
        cell->textLabel()->setFont(*font);
    kit::view::setAccessibilityIdentifier(cell, QStringLiteral("action-") + (action ? action->name() : QString()));
    return cell;
}

int TemplatesRightMenuViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return rowHeight();
}

double TemplatesRightMenuViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return headerHeight();
}

double TemplatesRightMenuViewController::heightForFooterInSection(kit::TableView *, int)
{
    // As small as a footer gets: none at all.
    return 0;
}

QWidget *TemplatesRightMenuViewController::viewForHeaderInSection(kit::TableView *, int section)
{
    auto *header = new ZLMenuTableHeaderFooterView(QStringLiteral("headerview"));
    header->textLabel()->setText(section == 0 ? QStringLiteral("Menu").toUpper() : QStringLiteral("Actions").toUpper());
    applyiPhone6PlusFixForHeader(header);
    return header;
}

void TemplatesRightMenuViewController::didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    // Held until it has closed and handed the pick over.
    auto self = std::static_pointer_cast<TemplatesRightMenuViewController>(shared_from_this());
    platform::dispatch::Queue::main()->async([self, indexPath] {
        const int row = indexPath.row;
        if (indexPath.section == 0) {
            if (row < 0 || row >= self->m_menuItemsArray.size())
                return;
            const QString name = self->m_menuItemsArray.at(row)->itemName();
            // The completion keeps the menu until it has run; the report screen is held weakly.
            self->dismiss(true, [menu = self, name] {
                if (ZLTemplateDelegate *delegate = menu->templateDelegate())
                    if (delegate->answers(ZLTemplateDelegate::Operation::TemplateRightMenuDidSelectAction))
                        delegate->templateRightMenuDidSelectAction(name);
            });
            return;
        }
        if (row < 0 || row >= self->m_actionsArray.size())
            return;
        const platform::store::Ref<ZLAction> action = self->m_actionsArray.at(row);
        self->dismiss(true, [menu = self, action] {
            if (ZLTemplateDelegate *delegate = menu->templateDelegate())
                if (delegate->answers(ZLTemplateDelegate::Operation::LaunchActionViewControllerWithActionAndRow))
                    delegate->launchActionViewControllerWithAction(action, {});
        });
    });
}
