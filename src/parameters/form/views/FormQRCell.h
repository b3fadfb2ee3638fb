#pragma once

#include "parameters/form/views/FormBaseTableViewCell.h"

#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"

#include <memory>

// The row of a parameter read from a QR code: its name and the text read.
class FormQRCell : public FormBaseTableViewCell
{
public:
    static inline const QString Name = QStringLiteral("FormQRCell");

    explicit FormQRCell(QWidget *parent = nullptr) : FormBaseTableViewCell(Name, parent) {}

    const std::shared_ptr<kit::LayoutConstraint> &sepHeight() const { return m_sepHeight; }
    void setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint);
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    kit::Label *qrValueLabel() const { return m_qrValueLabel; }
    void setQrValueLabel(kit::Label *label);

    void draw() override;
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::LayoutConstraint> m_sepHeight;
    QPointer<QWidget> m_separatorView;
    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::Label> m_qrValueLabel;
};
