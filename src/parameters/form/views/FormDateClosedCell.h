#pragma once

#include "parameters/form/views/FormBaseTableViewCell.h"

#include "platform/kit/Label.h"

#include <QDateTime>

#include <memory>

class ZLDateFormatter;

// The collapsed row of a date parameter: its name and its date, "MMM-dd-yyyy" in English.
// A parameter without a date shows no date text: the form sends nothing for it, so showing
// today would show a value that is not submitted.
class FormDateClosedCell : public FormBaseTableViewCell
{
public:
    static inline const QString Name = QStringLiteral("FormDateClosedCell");
    static constexpr double FlipDuration = 0.2;

    explicit FormDateClosedCell(QWidget *parent = nullptr) : FormDateClosedCell(Name, parent) {}

    // The formatter every date row shares, made on first use; main thread only.
    static ZLDateFormatter &cellDateFormatter();
    static void setCellDateFormatter(std::unique_ptr<ZLDateFormatter> formatter);

    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    kit::Label *dateLabel() const { return m_dateLabel; }
    void setDateLabel(kit::Label *label);

    // Shows `dateStr`; animated, the label turns over to it.
    virtual void changeDate(const QDateTime &date, const QString &dateStr, bool isAnimated);

    void draw() override;
    void prepareForReuse() override;

protected:
    FormDateClosedCell(const QString &reuseIdentifier, QWidget *parent) : FormBaseTableViewCell(reuseIdentifier, parent) {}
    void layoutSubviews() override;

private:
    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::Label> m_dateLabel;
};
