#pragma once

#include "forms/base/BaseFormTableViewCell.h"

#include "platform/kit/DatePicker.h"
#include "platform/kit/Label.h"

#include <QPointer>

// The row of a "Date" question while it is expanded: its text, the chosen day and an inline
// date picker whose every turn is the answer at once. The row stays expanded until tapped.
class LongDateTableViewCell : public BaseFormTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("LongDateTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("LongDate");
    static constexpr int PickerHeight = 230;

    explicit LongDateTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    kit::Label *questionLabel() const { return m_questionLabel; }
    void setQuestionLabel(kit::Label *label);
    kit::Label *dateLabel() const { return m_dateLabel; }
    void setDateLabel(kit::Label *label);
    kit::DatePicker *datePicker() const { return m_datePicker; }
    void setDatePicker(kit::DatePicker *picker);

    void draw() override;
    void awakeFromNib() override;
    void prepareForReuse() override;

    // The picker's action: the day shown, the whole moment stored, the highlight faded.
    void datePickerValueChanged(kit::DatePicker *picker);

    // A cell of the file "LongDateTableViewCell".
    static LongDateTableViewCell *build();

protected:
    int cardContentHeightForWidth(int width) const override;
    void layoutCardContent(const QRect &bounds) override;

private:
    QPointer<kit::Label> m_questionLabel;
    QPointer<kit::Label> m_dateLabel;
    QPointer<kit::DatePicker> m_datePicker;
};
