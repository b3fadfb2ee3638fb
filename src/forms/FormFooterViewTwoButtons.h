#pragma once

#include "forms/base/FormCardView.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The two-button footer under a survey page's last section: "Back" on the left, "Next" or
// "Done" on the right. The survey screen sets the titles and the actions.
class FormFooterViewTwoButtons : public QWidget
{
public:
    static inline const QString NibName = QStringLiteral("FormFooterViewTwoButtons");
    static inline const QString ReuseIdentifier = QStringLiteral("footerViewTwoButtons");

    explicit FormFooterViewTwoButtons(QWidget *parent = nullptr);

    FormCardView *rigthBackgroundHelper() const { return m_rigthBackgroundHelper; }
    void setRigthBackgroundHelper(FormCardView *view);
    FormCardView *leftBackgroundHelper() const { return m_leftBackgroundHelper; }
    void setLeftBackgroundHelper(FormCardView *view);
    QPushButton *leftButton() const { return m_leftButton; }
    void setLeftButton(QPushButton *button);
    QPushButton *rightButton() const { return m_rightButton; }
    void setRightButton(QPushButton *button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<FormCardView> m_rigthBackgroundHelper;
    QPointer<FormCardView> m_leftBackgroundHelper;
    QPointer<QPushButton> m_leftButton;
    QPointer<QPushButton> m_rightButton;
};
