#pragma once

#include "ui/BasePopupView.h"

#include <QPointer>
#include <QString>

class QLabel;

// The floating popup's card: the whole long text, wrapped; a tap on the card closes it.
class LongTextPopupView : public BasePopupView
{
public:
    static inline const QString NibName = QStringLiteral("LongTextPopupView");
    // The card's margin around its text, on each side (the popup's size adds twice this).
    static constexpr int TextMargin = 3;

    explicit LongTextPopupView(QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_textLabel; }
    void setTextLabel(QLabel *label) { m_textLabel = label; }
    void setText(const QString &text);
    // Reports the action nil (a cancel) to the delegate.
    void cancel();

    void awakeFromNib() override;

    // The interface file: the card with its label, its delegate the owner when that takes it.
    static LongTextPopupView *build(const kit::NibOwner &owner);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<QLabel> m_textLabel;
};
