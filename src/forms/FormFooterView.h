#pragma once

#include "forms/base/FormCardView.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The one-button footer under a survey page's last section: "Next" on the first page of a longer
// survey, "Done" for a survey of one page. The survey screen sets the title and the action.
class FormFooterView : public QWidget
{
public:
    static inline const QString NibName = QStringLiteral("FormFooterView");
    static inline const QString ReuseIdentifier = QStringLiteral("footerView");
    static constexpr int Height = 76;

    explicit FormFooterView(QWidget *parent = nullptr);

    FormCardView *backgroundHelper() const { return m_backgroundHelper; }
    void setBackgroundHelper(FormCardView *view);
    QPushButton *footerButton() const { return m_footerButton; }
    // Its title reads "Done" until the survey sets another.
    void setFooterButton(QPushButton *button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<FormCardView> m_backgroundHelper;
    QPointer<QPushButton> m_footerButton;
};
