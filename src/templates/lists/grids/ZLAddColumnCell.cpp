/*
 * Shows a grid column's name beside a switch and stores the switch's state as the column's primary
 * flag. A flip runs setColumnState, which saves through saveIsPrimary; on an error the column's
 * flags go back first, then the switch, and only then is the handler told.
 */
#include "templates/lists/grids/ZLAddColumnCell.h"

#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLCoreData.h"

#include "platform/foundation/Log.h"

#include <QResizeEvent>

ZLAddColumnCell::ZLAddColumnCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_contentLabel = new QLabel(this);
    m_contentLabel->setTextFormat(Qt::PlainText);
    m_cellSwitch = new kit::Switch(this);
    m_cellSwitch->setAction([this](bool) { setColumnState(m_cellSwitch); });
}

void ZLAddColumnCell::setColum(const platform::store::Ref<ZLGridColumn> &column)
{
    m_colum = column;
    if (m_contentLabel)
        m_contentLabel->setText(column ? column->columnFriendlyName() : QString());
    if (m_cellSwitch)
        m_cellSwitch->setOn(column && column->isPrimary());
}

platform::Error ZLAddColumnCell::saveIsPrimary(ZLGridColumn &column, bool isPrimary)
{
    // Both flags are read before the save, since switching primary off also clears the frozen flag
    // and a failed save must restore the pair.
    const bool wasPrimary = column.isPrimary();
    const bool wasFrozen = column.isFrozen();
    const platform::Error error = column.saveIsPrimary(isPrimary);
    if (!error)
        return {};
    // The switch goes back to what is stored, and so do the flags.
    column.setIsPrimary(wasPrimary);
    column.setIsFrozen(wasFrozen);
    return error;
}

void ZLAddColumnCell::setColumnState(kit::Switch *sender)
{
    if (!sender || !m_colum)
        return;
    const bool on = sender->isOn();
    const platform::Error error = saveIsPrimary(*m_colum, on);
    if (!error)
        return;
    sender->setOn(!on);
    if (m_saveFailed)
        m_saveFailed(error);
}

void ZLAddColumnCell::resizeEvent(QResizeEvent *event)
{
    kit::TableViewCell::resizeEvent(event);
    const QSize toggle = m_cellSwitch ? m_cellSwitch->sizeHint() : QSize();
    if (m_cellSwitch)
        m_cellSwitch->setGeometry(width() - toggle.width() - 15, (height() - toggle.height()) / 2, toggle.width(), toggle.height());
    // In a row 320 wide with a switch 50 wide, the switch starts at 255 and the text runs from 15
    // to 240, which leaves 15 between them. std::max keeps a very narrow row from asking for a
    // negative width.
    if (m_contentLabel)
        m_contentLabel->setGeometry(15, 0, std::max(0, width() - toggle.width() - 45), height());
}
