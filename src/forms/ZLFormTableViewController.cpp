/*
 * Builds the table view that shows a form's questions and registers the cells, headers and footers
 * it can dequeue. loadView creates the table and makes it the controller's view; viewDidLoad works
 * on that table and fills it from two static lists of registrations. Each listed question
 * identifier gets either its interface file or a cell built in code, so a dequeue by that
 * identifier finds something registered.
 */
#include "forms/ZLFormTableViewController.h"

#include "forms/FormFooterView.h"
#include "forms/FormFooterViewTwoButtons.h"
#include "forms/FormHeaderView.h"
#include "forms/cells/FallbackQuestionTableViewCell.h"
#include "forms/cells/SectionHeaderView.h"

#include "ui/PageHeaderView.h"

#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

const std::vector<ZLFormTableViewController::CellRegistration> &ZLFormTableViewController::cellRegistrations()
{
    // Built once, on the first call; later callers get a reference to the same list.
    static const std::vector<CellRegistration> cells{
        {QStringLiteral("ShortTextTableViewCell"), QStringLiteral("ShortText")},
        {QStringLiteral("LongTextTableViewCell"), QStringLiteral("LongText")},
        {QStringLiteral("ShortDateTableViewCell"), QStringLiteral("ShortDate")},
        {QStringLiteral("LongDateTableViewCell"), QStringLiteral("LongDate")},
        {QStringLiteral("RatingTableViewCell"), QStringLiteral("Rating")},
        {QStringLiteral("ListTableViewCell"), QStringLiteral("List")},
        {QStringLiteral("SwitchTableViewCell"), QStringLiteral("Switch")},
        {QStringLiteral("ShortTextWithAttachmentsCell"), QStringLiteral("ShortTextWithAttachments")},
        {QStringLiteral("LongTextWithAttachmentsCell"), QStringLiteral("LongTextWithAttachments")},
        {QStringLiteral("ListWithAttachmentsCell"), QStringLiteral("ListWithAttachments")},
    };
    return cells;
}

const std::vector<ZLFormTableViewController::CellRegistration> &ZLFormTableViewController::headerFooterRegistrations()
{
    // The interface file comes first and the reuse identifier second. Both are plain strings, so a
    // swapped pair would still compile and register the view under the wrong key.
    static const std::vector<CellRegistration> views{
        {FormHeaderView::NibName, FormHeaderView::ReuseIdentifier},
        {PageHeaderView::NibName, QStringLiteral("pageHeader")},
        {SectionHeaderView::NibName, SectionHeaderView::ReuseIdentifier},
        {FormFooterView::NibName, FormFooterView::ReuseIdentifier},
        {FormFooterViewTwoButtons::NibName, FormFooterViewTwoButtons::ReuseIdentifier},
    };
    return views;
}

void ZLFormTableViewController::loadView()
{
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    table->resize(768, 1024);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("form.table"));
    // The QPointer does not own the table. It reads as null once the table is destroyed, so users
    // of tableView() have to test it.
    m_tableView = table;
    setView(table);
}

void ZLFormTableViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (!m_tableView)
        return;
    m_tableView->setDataSource(this);
    m_tableView->setSeparatorStyleNone(true);
    // Makes one factory per identifier. The inner lambda holds its own copy of the identifier,
    // because the table calls it later, after this function has returned.
    const auto fallback = [](const QString &identifier) {
        return [identifier]() -> kit::TableViewCell * {
            FallbackQuestionTableViewCell *cell = FallbackQuestionTableViewCell::build(identifier);
            // The cell is registered through a factory and not an interface file, so awakeFromNib
            // is called by hand.
            cell->awakeFromNib();
            return cell;
        };
    };
    // A question cell whose interface file is not there yet is served by the fallback row.
    for (const CellRegistration &cell : cellRegistrations()) {
        if (kit::Nib::isRegistered(cell.nibName))
            m_tableView->registerNib(cell.nibName, cell.reuseIdentifier);
        else
            m_tableView->registerCellClass(cell.reuseIdentifier, fallback(cell.reuseIdentifier));
    }
    // Needed under its own identifier as well: the survey dequeues this one for a row that has no
    // model.
    m_tableView->registerCellClass(FallbackQuestionTableViewCell::ReuseIdentifier,
                                   fallback(FallbackQuestionTableViewCell::ReuseIdentifier));
    // Of these the survey dequeues only the section header; it loads the page header and the
    // footers anew each time and never shows the survey header.
    for (const auto &[nibName, reuseIdentifier] : headerFooterRegistrations())
        m_tableView->registerNibForHeaderFooterViewReuseIdentifier(nibName, reuseIdentifier);
}
