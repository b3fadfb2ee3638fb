#pragma once

#include "forms/cells/TextAnswerTableViewCell.h"

// The row of a "ShortText" question that takes no photos: its text and a short answer typed
// in place, written into the model at each edit within the question's length limit.
class ShortTextTableViewCell : public TextAnswerTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ShortTextTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("ShortText");

    explicit ShortTextTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    // A cell of the file "ShortTextTableViewCell".
    static ShortTextTableViewCell *build();
};
