#pragma once

#include "forms/cells/TextAnswerTableViewCell.h"

#include <QPushButton>

// The row of a "Paragraph" question that takes photos: the paragraph row with an add-photo
// button, which the survey screen wires to its photo picker. A sibling of LongTextTableViewCell.
class LongTextWithAttachmentsTableViewCell : public TextAnswerTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("LongTextWithAttachmentsCell");
    static inline const QString ReuseIdentifier = QStringLiteral("LongTextWithAttachments");

    explicit LongTextWithAttachmentsTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    QPushButton *addImages() const override { return m_addImages; }
    void setAddImages(QPushButton *button) { m_addImages = button; }

    // A cell of the file "LongTextWithAttachmentsCell".
    static LongTextWithAttachmentsTableViewCell *build();

private:
    QPointer<QPushButton> m_addImages;
};
