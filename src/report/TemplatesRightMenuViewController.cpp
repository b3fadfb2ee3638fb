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
// The menu's separators start where the item names do, past the glyph column.
const QMargins kSeparatorInset(48, 0, 0, 0);

} // namespace

void TemplatesRightMenuViewController::reloadWithMenuItemsForTemplateType(const QString &templateType)
{
    m_menuItemsArray = ZLRightMenuDataSource::menuItemsForTemplateType(templateType, m_isParameterized, m_hasDescription, m_actions,
                                                                      ZLCoreData::backStackArray().size() > 1);
    m_actionsArray = m_actions;
    if (kit::TableView *table = menuTable())
        table->reloadData();
}

void TemplatesRightMenuViewController::viewDidLoad()
{
    RightMenuViewController::viewDidLoad();
    kit::TableView *table = menuTable();
    table->registerCellClass(kMenuCell, [] { return MenuItemTableViewCell::fromNib(kMenuCell); });
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("RightMenu"));
}

std::optional<int> TemplatesRightMenuViewController::popoverHeight() const
{
    if (m_menuItemsArray.isEmpty())
        return std::nullopt;
    int height = headerHeight();
    if (!m_actionsArray.isEmpty())
        height += headerHeight();
    height += rowHeight() * int(m_menuItemsArray.size() + m_actionsArray.size());
    return height;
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
        fillMenuCell(cell, item ? item->itemName() : QString(), item ? item->itemGlyph() : QString());
        cell->setSeparatorInset(kSeparatorInset);
        return cell;
    }
    // A fresh cell each time, as the actions are few.
    auto *cell = new kit::TableViewCell(kit::TableViewCell::Style::Default);
    const platform::store::Ref<ZLAction> action = row >= 0 && row < m_actionsArray.size() ? m_actionsArray.at(row) : platform::store::Ref<ZLAction>();
    styleActionLabel(cell->textLabel(), action ? action->name() : QString());
    cell->setSeparatorInset(kSeparatorInset);
    kit::view::setAccessibilityIdentifier(cell, QStringLiteral("action-") + (action ? action->name() : QString()));
    return cell;
}

double TemplatesRightMenuViewController::heightForFooterInSection(kit::TableView *, int)
{
    // As small as a footer gets: none at all.
    return 0;
}

QWidget *TemplatesRightMenuViewController::viewForHeaderInSection(kit::TableView *, int section)
{
    return makeHeader(section == 0 ? QStringLiteral("Menu") : QStringLiteral("Actions"));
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
