/*
 * Sets up the paragraph row without photos: an editor 100 high, its limit counted in visible
 * characters rather than UTF-16 units.
 */
#include "forms/cells/LongTextTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"

LongTextTableViewCell::LongTextTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TextAnswerTableViewCell({formcells::LongAnswerHeight, false, formcells::AnswerLength::Characters}, reuseIdentifier, parent)
{
}

LongTextTableViewCell *LongTextTableViewCell::build()
{
    return formcells::buildTextAnswerCell<LongTextTableViewCell>();
}
