#pragma once

#include "parameters/form/views/FormBaseTableViewCell.h"

#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"

#include <memory>

// A row that shows a parameter's name over a value text, with a separator under both: what the
// text, QR, list and composed-table rows have in common. Each names its value label after its
// own outlet and says what the value text is. The signature and photos rows show pictures
// under the name instead and set no value label.
class FormTitleValueCell : public FormBaseTableViewCell
{
public:
    const std::shared_ptr<kit::LayoutConstraint> &sepHeight() const { return m_sepHeight; }
    void setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint);
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);

    void draw() override;
    void prepareForReuse() override;

protected:
    FormTitleValueCell(const QString &name, QWidget *parent) : FormBaseTableViewCell(name, parent) {}

    kit::Label *valueLabel() const { return m_valueLabel; }
    void setValueLabel(kit::Label *label);
    // What the value label shows for the model: its chosen text unless the row says otherwise.
    virtual QString valueText(const ParameterViewModel &model) const { return model.selectedText(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::LayoutConstraint> m_sepHeight;
    QPointer<QWidget> m_separatorView;
    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::Label> m_valueLabel;
};
