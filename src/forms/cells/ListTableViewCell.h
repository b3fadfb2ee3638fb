#pragma once

#include "forms/cells/ChoiceAnswerTableViewCell.h"

// The choice row of a question that takes no photos.
class ListTableViewCell : public ChoiceAnswerTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ListTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("List");

    explicit ListTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    // A cell of the file "ListTableViewCell".
    static ListTableViewCell *build();
};
