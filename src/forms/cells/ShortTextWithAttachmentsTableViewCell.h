#pragma once

#include "forms/cells/TextAnswerTableViewCell.h"

#include <QPushButton>

// The row of a "ShortText" question that takes photos: the short-text row with an add-photo
// button, which the survey screen wires to its photo picker. A sibling of ShortTextTableViewCell.
class ShortTextWithAttachmentsTableViewCell : public TextAnswerTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ShortTextWithAttachmentsCell");
    static inline const QString ReuseIdentifier = QStringLiteral("ShortTextWithAttachments");

    explicit ShortTextWithAttachmentsTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    QPushButton *addImages() const override { return m_addImages; }
    void setAddImages(QPushButton *button) { m_addImages = button; }

    // A cell of the file "ShortTextWithAttachmentsCell".
    static ShortTextWithAttachmentsTableViewCell *build();

private:
    QPointer<QPushButton> m_addImages;
};
