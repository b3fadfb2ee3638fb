/*
 * Sets up the choice row without an add-photo button: the `false` given to the base leaves it out.
 */
#include "forms/cells/ListTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"

ListTableViewCell::ListTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ChoiceAnswerTableViewCell(false, reuseIdentifier, parent)
{
}

ListTableViewCell *ListTableViewCell::build()
{
    return formcells::buildChoiceAnswerCell<ListTableViewCell>();
}
