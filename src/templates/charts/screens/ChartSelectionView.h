#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;
namespace kit {
class ImageView;
class Label;
} // namespace kit

// A panel of the chart screens' interface files: a title, two values, an arrow and a button.
// It has no behaviour of its own.
class ChartSelectionView : public QWidget
{
public:
    using QWidget::QWidget;

    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label) { m_titleLabel = label; }
    kit::Label *primaryValueLabel() const { return m_primaryValueLabel; }
    void setPrimaryValueLabel(kit::Label *label) { m_primaryValueLabel = label; }
    kit::Label *secondaryValueLabel() const { return m_secondaryValueLabel; }
    void setSecondaryValueLabel(kit::Label *label) { m_secondaryValueLabel = label; }
    kit::ImageView *navigationImageView() const { return m_navigationImageView; }
    void setNavigationImageView(kit::ImageView *view) { m_navigationImageView = view; }
    QPushButton *actionButton() const { return m_actionButton; }
    void setActionButton(QPushButton *button) { m_actionButton = button; }

private:
    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::Label> m_primaryValueLabel;
    QPointer<kit::Label> m_secondaryValueLabel;
    QPointer<kit::ImageView> m_navigationImageView;
    QPointer<QPushButton> m_actionButton;
};
