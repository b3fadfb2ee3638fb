#pragma once

#include "platform/kit/Layout.h"

#include <QPointer>

class QWidget;

// The login screen's root view: lays out the logo block, the form and the controls around it
// from its named constraints, so that changing a constant and laying out (inside an animation)
// moves them.
class LoginRootView : public kit::LayoutView
{
public:
    explicit LoginRootView(QWidget *parent = nullptr);

    // The fixed measures of the layout, in points.
    static constexpr int formWidth = 320;
    static constexpr int fieldHeight = 50;
    static constexpr int submitHeight = 46;
    static constexpr int logoSide = 110;

    QPointer<QWidget> background;
    QPointer<QWidget> dismissButton;
    QPointer<QWidget> panel;
    QPointer<QWidget> panelDismissButton;
    QPointer<QWidget> logo;
    QPointer<QWidget> logoTitle;
    QPointer<QWidget> form;
    QPointer<QWidget> fieldsBox;
    QPointer<QWidget> userIcon;
    QPointer<QWidget> userField;
    QPointer<QWidget> userSeparator;
    QPointer<QWidget> lockIcon;
    QPointer<QWidget> passwordField;
    QPointer<QWidget> vaultButton;
    QPointer<QWidget> passwordSeparator;
    QPointer<QWidget> submit;
    QPointer<QWidget> sampleButton;
    QPointer<QWidget> resetButton;
    QPointer<QWidget> loggingLabel;
    QPointer<QWidget> serverButton;
    QPointer<QWidget> poweredBy;
    QPointer<QWidget> versionLabel;

protected:
    void layoutSubviews() override;
};

class QImage;
class QString;
// An image of the package by name, else the resting image this screen draws for it.
QImage loginImageNamed(const QString &name);
