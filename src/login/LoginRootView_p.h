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
    // Wide enough for a long e-mail address in the login font ("field.agent@zenlark.example").
    static constexpr int formWidth = 360;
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
// A frame of the logo's sign-in animation by name: the package's image, else the frame this
// screen draws for the names it ships ("LoginLogo_00" ...); none for other names.
QImage loginAnimationFrameNamed(const QString &name);

// Gives the box the fields sit in its look from the skin, as the interface file draws it. The
// screen's view does so before it makes the fields, so they are made inside the styled box
// rather than polished again when the box takes its style sheet.
void styleLoginFieldsBox(QWidget *box);
