#include "forms/cells/LongTextTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"

LongTextTableViewCell::LongTextTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TextAnswerTableViewCell({formcells::LongAnswerHeight, false}, reuseIdentifier, parent)
{
}

LongTextTableViewCell *LongTextTableViewCell::build()
{
    return formcells::buildTextAnswerCell<LongTextTableViewCell>();
}
