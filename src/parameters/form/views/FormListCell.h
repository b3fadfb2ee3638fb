#pragma once

#include "parameters/form/views/FormBaseTableViewCell.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"

#include <memory>

// The row of a list parameter: its name, the names of the chosen values, a spinner while its
// list is being fetched and a red row when that fetch failed.
class FormListCell : public FormBaseTableViewCell
{
public:
    static inline const QString Name = QStringLiteral("FormListCell");

    explicit FormListCell(QWidget *parent = nullptr) : FormBaseTableViewCell(Name, parent) {}

    const std::shared_ptr<kit::LayoutConstraint> &sepHeight() const { return m_sepHeight; }
    void setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint);
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    kit::Label *subtitleLabel() const { return m_subtitleLabel; }
    void setSubtitleLabel(kit::Label *label);
    kit::ActivityIndicatorView *requestIndicator() const { return m_requestIndicator; }
    void setRequestIndicator(kit::ActivityIndicatorView *indicator) { m_requestIndicator = indicator; }

    void draw() override;
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::LayoutConstraint> m_sepHeight;
    QPointer<QWidget> m_separatorView;
    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::Label> m_subtitleLabel;
    QPointer<kit::ActivityIndicatorView> m_requestIndicator;
};
