#include "forms/cells/ShortTextWithAttachmentsTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"

ShortTextWithAttachmentsTableViewCell::ShortTextWithAttachmentsTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TextAnswerTableViewCell({formcells::ShortAnswerHeight, true}, reuseIdentifier, parent)
{
}

ShortTextWithAttachmentsTableViewCell *ShortTextWithAttachmentsTableViewCell::build()
{
    return formcells::buildTextAnswerCell<ShortTextWithAttachmentsTableViewCell>();
}
