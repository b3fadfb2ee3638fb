#pragma once

#include "forms/base/BaseFormTableViewCell.h"

#include "platform/kit/Label.h"

#include <QPointer>

// The row of a "Date" question while it is collapsed: its text and the chosen day. A tap on the
// row makes the survey screen show the expanded row in its place.
class ShortDateTableViewCell : public BaseFormTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ShortDateTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("ShortDate");

    explicit ShortDateTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    kit::Label *questionLabel() const { return m_questionLabel; }
    void setQuestionLabel(kit::Label *label);
    kit::Label *dateLabel() const { return m_dateLabel; }
    void setDateLabel(kit::Label *label);

    void draw() override;
    void awakeFromNib() override;
    void prepareForReuse() override;

    // A cell of the file "ShortDateTableViewCell".
    static ShortDateTableViewCell *build();

protected:
    int cardContentHeightForWidth(int width) const override;
    void layoutCardContent(const QRect &bounds) override;

private:
    QPointer<kit::Label> m_questionLabel;
    QPointer<kit::Label> m_dateLabel;
};
