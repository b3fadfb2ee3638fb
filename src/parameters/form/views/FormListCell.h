#pragma once

#include "parameters/form/views/FormTitleValueCell.h"

#include "platform/kit/ActivityIndicatorView.h"

// The row of a list parameter: its name, the names of the chosen values, a spinner while its
// list is being fetched and a red row when that fetch failed.
class FormListCell : public FormTitleValueCell
{
public:
    static inline const QString Name = QStringLiteral("FormListCell");

    explicit FormListCell(QWidget *parent = nullptr) : FormTitleValueCell(Name, parent) {}

    kit::Label *subtitleLabel() const { return valueLabel(); }
    void setSubtitleLabel(kit::Label *label) { setValueLabel(label); }
    kit::ActivityIndicatorView *requestIndicator() const { return m_requestIndicator; }
    void setRequestIndicator(kit::ActivityIndicatorView *indicator) { m_requestIndicator = indicator; }

    void draw() override;
    void prepareForReuse() override;

protected:
    QString valueText(const ParameterViewModel &model) const override;
    void layoutSubviews() override;

private:
    QPointer<kit::ActivityIndicatorView> m_requestIndicator;
};
