#pragma once

#include "forms/cells/TextAnswerTableViewCell.h"

// The row of a "Paragraph" question that takes no photos: its text and a paragraph typed in
// place, written into the model at each edit within the question's length limit, counted in
// the characters a person sees.
class LongTextTableViewCell : public TextAnswerTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("LongTextTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("LongText");

    explicit LongTextTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    // A cell of the file "LongTextTableViewCell".
    static LongTextTableViewCell *build();
};
