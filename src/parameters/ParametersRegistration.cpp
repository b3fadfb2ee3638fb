#include "parameters/ParametersRegistration.h"

#include "parameters/FilterDetailedTableViewCell.h"
#include "parameters/ZLFilterDetailedViewController.h"
#include "parameters/ZLFilterViewController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QLabel>

namespace {

void buildFilterList(kit::ViewController &controller)
{
    auto &list = static_cast<ZLFilterViewController &>(controller);
    auto *table = new kit::TableView(kit::TableView::Style::Grouped);
    table->resize(320, 480);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("filterList.table"));
    table->registerCellClass(ZLFilterViewController::CellIdentifier, [] {
        return new kit::TableViewCell(kit::TableViewCell::Style::Value1, ZLFilterViewController::CellIdentifier);
    });
    list.setFilterTableView(table);
    controller.setView(table);
    std::weak_ptr<ZLFilterViewController> weak = std::static_pointer_cast<ZLFilterViewController>(list.shared_from_this());
    kit::Ref<kit::BarButtonItem> clear =
        kit::BarButtonItem::withTitle(QStringLiteral("Clear"), kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &item) {
            if (auto screen = weak.lock())
                screen->Clear(&item);
        });
    clear->setAccessibilityIdentifier(QStringLiteral("filterList.clear"));
    list.navigationItem().setLeftBarButtonItem(clear);
}

void buildFilterValues(kit::ViewController &controller)
{
    auto &values = static_cast<ZLFilterDetailedViewController &>(controller);
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    table->resize(320, 480);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("filterValues.table"));
    table->registerNib(FilterDetailedTableViewCell::NibName, ZLFilterDetailedViewController::CellIdentifier);
    values.setTableView(table);
    controller.setView(table);
    std::weak_ptr<ZLFilterDetailedViewController> weak =
        std::static_pointer_cast<ZLFilterDetailedViewController>(values.shared_from_this());
    kit::Ref<kit::BarButtonItem> selectAll = kit::BarButtonItem::withTitle(
        ZLFilterDetailedViewController::SelectAllTitle, kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &item) {
            if (auto screen = weak.lock())
                screen->SelectAll(&item);
        });
    selectAll->setAccessibilityIdentifier(QStringLiteral("filterValues.selectAll"));
    values.navigationItem().setRightBarButtonItem(selectAll);
}

// The mark on the left, the value, the count on the right; 21 points of content between the
// spaces above and below.
QList<QWidget *> buildFilterValueCell(const kit::NibOwner &)
{
    auto *cell = new FilterDetailedTableViewCell(ZLFilterDetailedViewController::CellIdentifier);
    cell->resize(320, 45);
    QWidget *content = cell->contentView();
    auto *mark = new kit::ImageView({}, content);
    mark->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(mark, QStringLiteral("filterValues.mark"));
    auto *value = new QLabel(content);
    kit::view::setAccessibilityIdentifier(value, QStringLiteral("filterValues.value"));
    auto *count = new QLabel(content);
    kit::view::setAccessibilityIdentifier(count, QStringLiteral("filterValues.count"));
    cell->setTop(std::make_shared<kit::LayoutConstraint>(QStringLiteral("top"), 0));
    cell->setBottom(std::make_shared<kit::LayoutConstraint>(QStringLiteral("bottom"), 0));
    cell->setSelectionImageView(mark);
    cell->setValueLabel(value);
    cell->setCountLabel(count);
    // A new row starts as a reused one does.
    cell->prepareForReuse();
    return {cell};
}

} // namespace

void registerFilterScreens()
{
    const QString board = ZLFilterViewController::StoryboardName;
    if (kit::Storyboard::hasScene(board, ZLFilterViewController::Identifier))
        return;

    kit::SceneSpec list;
    list.identifier = ZLFilterViewController::Identifier;
    list.create = [] { return std::make_shared<ZLFilterViewController>(); };
    list.buildView = buildFilterList;
    kit::SegueSpec detail;
    detail.identifier = ZLFilterViewController::DetailSegue;
    detail.destination = ZLFilterDetailedViewController::Identifier;
    detail.kind = kit::SegueKind::Show;
    list.segues.push_back(detail);
    kit::Storyboard::registerScene(board, std::move(list));
    kit::Storyboard::registerNavigationScene(board, ZLFilterViewController::NavigationIdentifier, ZLFilterViewController::Identifier);

    kit::SceneSpec values;
    values.identifier = ZLFilterDetailedViewController::Identifier;
    values.create = [] { return std::make_shared<ZLFilterDetailedViewController>(); };
    values.buildView = buildFilterValues;
    kit::Storyboard::registerScene(board, std::move(values));

    kit::Nib::registerNib(FilterDetailedTableViewCell::NibName, buildFilterValueCell);
}
