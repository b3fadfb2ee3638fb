#include "templates/base/ListViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

int rowHeight()
{
    return int(std::lround(SkinManager::defaultManager().dimensions().standardRowHeight()));
}

QFont valueFont()
{
    return SkinManager::defaultManager().fonts().cellSubTitle().value_or(QFont());
}

} // namespace

kit::Ref<ListViewController> ListViewController::create()
{
    // The presentation is set up once the screen is shared: the popover follows its delegate
    // through that.
    auto list = std::make_shared<ListViewController>();
    list->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    if (kit::PopoverPresentationController *popover = list->popoverPresentationController())
        popover->setPopoverDelegate(static_cast<kit::PopoverPresentationControllerDelegate *>(list.get()));
    return list;
}

int ListViewController::preferredWidth(double widest)
{
    return std::max(MinimumWidth, int(std::ceil(widest)) + TextPadding);
}

double ListViewController::widestTextWidth(const QStringList &values)
{
    const QFontMetricsF metrics(valueFont());
    double widest = 0;
    for (const QString &value : values)
        widest = std::max(widest, metrics.horizontalAdvance(value));
    return widest;
}

void ListViewController::setValuesArray(const QStringList &values)
{
    m_valuesArray = values;
    const int width = preferredWidth(widestTextWidth(values));
    if (m_valuesTableView)
        m_valuesTableView->reloadData();
    setPreferredContentSize(QSize(width, int(values.size()) * rowHeight()));
}

void ListViewController::loadView()
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    auto *root = new QWidget;
    kit::view::setBackgroundColor(root, colors.containerBackgroundColor());
    auto *table = new kit::TableView(kit::TableView::Style::Plain, root);
    table->setGeometry(root->rect());
    kit::view::setAutoresizingMask(table, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setBackgroundColor(table, Qt::transparent);
    table->setSeparatorStyleNone(true);
    table->setBounces(false);
    table->setRowHeight(rowHeight());
    table->registerCellClass(CellIdentifier, [] { return new kit::TableViewCell(kit::TableViewCell::Style::Default, CellIdentifier); });
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("ValueListTable"));
    m_valuesTableView = table;
    setView(root);
}

void ListViewController::viewWillAppear(bool)
{
    if (kit::PopoverPresentationController *popover = popoverPresentationController())
        popover->setBackgroundColor(SkinManager::defaultManager().colors().cellBackgroundColor());
}

void ListViewController::close()
{
    dismiss(true);
}

int ListViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_valuesArray.size());
}

kit::TableViewCell *ListViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    kit::TableViewCell *cell = table->dequeueReusableCell(CellIdentifier, indexPath);
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, CellIdentifier);
    SkinColors &colors = SkinManager::defaultManager().colors();
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::view::setBackgroundColor(cell->contentView(), colors.cellBackgroundColor());
    if (QLabel *label = cell->textLabel()) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(valueFont());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colors.cellSelectedColor());
        label->setPalette(palette);
        const int row = indexPath.row;
        label->setText(row >= 0 && row < m_valuesArray.size() ? m_valuesArray.at(row) : QString());
    }
    return cell;
}

int ListViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return rowHeight();
}

void ListViewController::didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    if (indexPath.row < 0)
        return;
    if (auto listDelegate = m_delegate.lock())
        listDelegate->tablePopover(this, m_startIndex + unsigned(indexPath.row), m_callBackObject);
}

std::optional<kit::ModalPresentationStyle> ListViewController::adaptivePresentationStyle(kit::PresentationController *,
                                                                                         const kit::TraitCollection &)
{
    return kit::ModalPresentationStyle::None;
}

void ListViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::ViewController::viewWillTransitionToSize(size, coordinator);
    if (!presentingViewController())
        return;
    if (isViewLoaded())
        kit::view::setAlpha(view(), 0.0);
    if (kit::PopoverPresentationController *popover = popoverPresentationController())
        popover->setBackgroundColor(Qt::transparent);
    dismiss(false);
}
