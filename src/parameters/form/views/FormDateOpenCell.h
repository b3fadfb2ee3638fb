#pragma once

#include "parameters/form/views/FormDateClosedCell.h"

#include "platform/kit/DatePicker.h"
#include "platform/kit/Layout.h"

#include <QList>

#include <memory>

// The expanded row of a date parameter: the closed row's name and date above an inline
// picker, whose every change is the model's `selectedDate` at once.
class FormDateOpenCell : public FormDateClosedCell
{
public:
    static inline const QString Name = QStringLiteral("FormDateOpenCell");

    explicit FormDateOpenCell(QWidget *parent = nullptr) : FormDateClosedCell(Name, parent) {}

    const QList<QPointer<QWidget>> &separatorViews() const { return m_separatorViews; }
    void setSeparatorViews(const QList<QPointer<QWidget>> &views);
    const QList<std::shared_ptr<kit::LayoutConstraint>> &seperatorHeights() const { return m_seperatorHeights; }
    void setSeperatorHeights(const QList<std::shared_ptr<kit::LayoutConstraint>> &constraints);
    kit::DatePicker *cellDatePicker() const { return m_cellDatePicker; }
    // Locale "en"; its value changes go to dateDidCange.
    void setCellDatePicker(kit::DatePicker *picker);

    // Not animated, the picker follows the date; animated, the change came from the picker.
    void changeDate(const QDateTime &date, const QString &dateStr, bool isAnimated) override;
    void dateDidCange(kit::DatePicker &picker);

protected:
    void layoutSubviews() override;

private:
    QList<QPointer<QWidget>> m_separatorViews;
    QList<std::shared_ptr<kit::LayoutConstraint>> m_seperatorHeights;
    QPointer<kit::DatePicker> m_cellDatePicker;
};
