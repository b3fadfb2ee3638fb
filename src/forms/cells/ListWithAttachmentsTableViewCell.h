#pragma once

#include "forms/cells/ChoiceAnswerTableViewCell.h"

#include <QPointer>
#include <QPushButton>

// The choice row of a question that takes photos: the choice row with an add-photo button,
// which the survey screen wires to its photo picker. A sibling of ListTableViewCell, never a
// subclass: photos never change the answer.
class ListWithAttachmentsTableViewCell : public ChoiceAnswerTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ListWithAttachmentsCell");
    static inline const QString ReuseIdentifier = QStringLiteral("ListWithAttachments");

    explicit ListWithAttachmentsTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    QPushButton *addImages() const override { return m_addImages; }
    void setAddImages(QPushButton *button) { m_addImages = button; }

    // A cell of the file "ListWithAttachmentsCell".
    static ListWithAttachmentsTableViewCell *build();

private:
    QPointer<QPushButton> m_addImages;
};
