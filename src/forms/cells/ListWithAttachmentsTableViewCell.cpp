/*
 * Sets up the choice row with its add-photo button: the `true` given to the base asks for it, and
 * answers work as in the plain choice row.
 */
#include "forms/cells/ListWithAttachmentsTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"

ListWithAttachmentsTableViewCell::ListWithAttachmentsTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ChoiceAnswerTableViewCell(true, reuseIdentifier, parent)
{
}

ListWithAttachmentsTableViewCell *ListWithAttachmentsTableViewCell::build()
{
    return formcells::buildChoiceAnswerCell<ListWithAttachmentsTableViewCell>();
}
