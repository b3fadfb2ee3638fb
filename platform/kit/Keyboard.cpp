/*
 * Turns changes of Qt's focus widget into keyboard notifications and a visible flag. install()
 * connects to the application once; from then on focusChanged() decides, through isTextInput(),
 * whether the keyboard shows or hides, sets the flag and posts. The responder functions don't
 * touch the flag themselves: they call install() and move the Qt focus, and the rest follows from
 * that signal.
 */
#include "platform/kit/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/EscapeKey_p.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/Screen.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kit::keyboard {

namespace {

bool g_visible = false;

QVariantMap userInfo(bool showing)
{
    const QRect shown = frame();
    const QRect hidden = shown.translated(0, shown.height());
    return {{FrameEndUserInfoKey, showing ? shown : hidden},
            {FrameBeginUserInfoKey, showing ? hidden : shown},
            {AnimationDurationUserInfoKey, AnimationDuration}};
}

// The frames are worked out once, so both notifications carry the same ones even if the screen
// turns in between. The flag is set before this is called, so an observer of the first
// notification already reads the new state from isVisible().
void post(const QString &will, const QString &did, bool showing)
{
    const QVariantMap info = userInfo(showing);
    platform::NotificationCenter::defaultCenter().post(will, nullptr, info);
    runLater([did, info] { platform::NotificationCenter::defaultCenter().post(did, nullptr, info); });
}

void focusChanged(QWidget *old, QWidget *now)
{
    // A field that is not being edited shows the start of its text, as the platform's do, not
    // the end the cursor was left at.
    if (auto *line = qobject_cast<QLineEdit *>(old); line && line != now)
        line->setCursorPosition(0);
    if (isTextInput(now)) {
        g_visible = true;
        post(WillShowNotification, DidShowNotification, true);
    } else if (g_visible) {
        g_visible = false;
        post(WillHideNotification, DidHideNotification, false);
    }
}

} // namespace

void install()
{
    static bool installed = false;
    // Without an application object nothing is marked as installed, so a later call can still
    // connect.
    if (installed || !qApp)
        return;
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &focusChanged);
    detail::installEscapeKey();
}

bool isVisible()
{
    return g_visible;
}

QRect frame()
{
    const Screen &screen = Screen::main();
    const QRect bounds = screen.bounds();
    const bool tablet = screen.profile().idiom == UserInterfaceIdiom::Pad;
    const bool landscape = bounds.width() > bounds.height();
    // On a 375 by 667 phone screen, upright, the height is 216 and the frame starts at y = 667 -
    // 216 = 451.
    const int height = tablet ? (landscape ? 352 : 264) : (landscape ? 162 : 216);
    return QRect(0, bounds.height() - height, bounds.width(), height);
}

void placeAccessory(QWidget *accessory, QWidget *field, bool shown)
{
    if (!accessory || !field)
        return;
    QWidget *top = field->window();
    if (!shown || top == field) {
        accessory->hide();
        return;
    }
    // Reparenting hides a widget, so show() must come after this.
    if (accessory->parentWidget() != top)
        accessory->setParent(top);
    const int height = accessory->height() > 0 ? accessory->height() : 44;
    accessory->setGeometry(0, top->height() - height, top->width(), height);
    accessory->show();
    accessory->raise();
}

bool isTextInput(const QWidget *widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    // A spin box takes the focus on behalf of its inner line edit, so it needs its own test.
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    return false;
}

bool becomeFirstResponder(QWidget *widget)
{
    install();
    if (!widget || !widget->isEnabled() || !widget->isVisible())
        return false;
    // In a window that isn't active Qt only remembers the request, and the result is then false.
    widget->setFocus(Qt::OtherFocusReason);
    return widget->hasFocus();
}

bool resignFirstResponder(QWidget *widget)
{
    install();
    if (!widget || !widget->hasFocus())
        return false;
    widget->clearFocus();
    return true;
}

bool endEditing(QWidget *view, bool)
{
    install();
    QWidget *focus = QApplication::focusWidget();
    if (!view || !focus || (focus != view && !view->isAncestorOf(focus)) || !isTextInput(focus))
        return false;
    focus->clearFocus();
    return true;
}

} // namespace kit::keyboard
