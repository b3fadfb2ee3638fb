#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The header of a detail pane's row card: a strip whose button closes the pane. Its owner
// attaches the button's action. Loaded from the interface file of its name.
class DetailedListHeaderView : public QWidget
{
public:
    static inline const QString NibName = QStringLiteral("DetailedListHeaderView");

    explicit DetailedListHeaderView(QWidget *parent = nullptr);

    QPushButton *selectionButton() const { return m_selectionButton; }
    void setSelectionButton(QPushButton *button) { m_selectionButton = button; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QPushButton> m_selectionButton;
};
