/*
 * Colours a table row from the current skin and switches its selection mark on and off. The outlet
 * setters leave the row blank and unmarked, and prepareForReuse brings it back to that state
 * before it serves another row.
 */
#include "ui/ZLSimpleTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QLabel>

ZLSimpleTableViewCell::ZLSimpleTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
    // The mark alone tells the current row; the table's own highlight would look like a second one.
    setSelectionStyle(SelectionStyle::None);
}

void ZLSimpleTableViewCell::setValueLabel(QLabel *label)
{
    // Stored before the null test, so passing null disconnects the outlet.
    m_valueLabel = label;
    if (!label)
        return;
    // Tab names come from the server.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SkinManager::defaultManager().colors().cellGeneralTextColor());
    label->setPalette(palette);
    label->setText(QString());
}

void ZLSimpleTableViewCell::setSelectionView(QWidget *view)
{
    m_selectionView = view;
    if (!view)
        return;
    kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellSelectedColor());
    // A new row starts unmarked until showSelection is called.
    view->hide();
}

void ZLSimpleTableViewCell::showSelection()
{
    // The pointer turns null when the view is destroyed or was never connected, and the call then
    // does nothing.
    if (m_selectionView)
        m_selectionView->show();
}

void ZLSimpleTableViewCell::hideSelection()
{
    if (m_selectionView)
        m_selectionView->hide();
}

void ZLSimpleTableViewCell::awakeFromNib()
{
    kit::view::setBackgroundColor(contentView(), SkinManager::defaultManager().colors().cellBackgroundColor());
}

void ZLSimpleTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    // Without these resets a reused row could carry the mark and name of the row it showed before.
    hideSelection();
    if (m_valueLabel)
        m_valueLabel->setText(QString());
}
