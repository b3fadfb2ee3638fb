/*
 * Sets up the paragraph row with photos: the `true` asks for the add-photo row, while editor
 * height and length counting match the row without photos.
 */
#include "forms/cells/LongTextWithAttachmentsTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"

LongTextWithAttachmentsTableViewCell::LongTextWithAttachmentsTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TextAnswerTableViewCell({formcells::LongAnswerHeight, true, formcells::AnswerLength::Characters}, reuseIdentifier, parent)
{
}

LongTextWithAttachmentsTableViewCell *LongTextWithAttachmentsTableViewCell::build()
{
    return formcells::buildTextAnswerCell<LongTextWithAttachmentsTableViewCell>();
}
