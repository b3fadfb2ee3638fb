#include "report/ZLSimpleTableViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QLabel>

kit::Ref<ZLSimpleTableViewController> ZLSimpleTableViewController::createFromStroyboard()
{
    return std::make_shared<ZLSimpleTableViewController>();
}

void ZLSimpleTableViewController::loadView()
{
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    m_table = table;
    table->setRowHeight(RowHeight);
    table->registerCellClass(QStringLiteral("SimpleCell"), [] { return new kit::TableViewCell; });
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    kit::view::setBackgroundColor(table, SkinManager::defaultManager().colors().cellBackgroundColor());
    setView(table);
    setPreferredContentSize(QSize(280, RowHeight * int(std::min<qsizetype>(m_dataArray.size(), 8))));
}

int ZLSimpleTableViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_dataArray.size());
}

kit::TableViewCell *ZLSimpleTableViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    kit::TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("SimpleCell"), indexPath);
    const int row = indexPath.row;
    cell->textLabel()->setTextFormat(Qt::PlainText);
    cell->textLabel()->setText(row >= 0 && row < m_dataArray.size() ? m_dataArray.at(row) : QString());
    cell->setAccessoryType(row == m_selectedIndex ? kit::TableViewCell::AccessoryType::Checkmark
                                                  : kit::TableViewCell::AccessoryType::None);
    return cell;
}

void ZLSimpleTableViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (auto delegate = m_delegate.lock())
        delegate->simpleTableViewControllerDidSelectIndex(this, indexPath.row);
}
