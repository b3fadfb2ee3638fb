#include "forms/cells/ShortTextTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"

ShortTextTableViewCell::ShortTextTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TextAnswerTableViewCell({formcells::ShortAnswerHeight, false}, reuseIdentifier, parent)
{
}

ShortTextTableViewCell *ShortTextTableViewCell::build()
{
    return formcells::buildTextAnswerCell<ShortTextTableViewCell>();
}
