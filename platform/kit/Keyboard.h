#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace kit {

// The on-screen keyboard, as screens see it: focusing a text input (a line edit, text edit or
// spin box that takes typing) shows it, losing the focus to anything else hides it. Each focus
// of a text input posts the will-show notification (moving from one field to the next posts it
// again); the did- notifications follow on a later turn. User info: the end and begin frames in
// screen points (QRect) and the animation duration in seconds (double).
namespace keyboard {

inline const QString WillShowNotification = QStringLiteral("KeyboardWillShowNotification");
inline const QString DidShowNotification = QStringLiteral("KeyboardDidShowNotification");
inline const QString WillHideNotification = QStringLiteral("KeyboardWillHideNotification");
inline const QString DidHideNotification = QStringLiteral("KeyboardDidHideNotification");
inline const QString FrameEndUserInfoKey = QStringLiteral("KeyboardFrameEndUserInfoKey");
inline const QString FrameBeginUserInfoKey = QStringLiteral("KeyboardFrameBeginUserInfoKey");
inline const QString AnimationDurationUserInfoKey = QStringLiteral("KeyboardAnimationDurationUserInfoKey");

constexpr double AnimationDuration = 0.25;

// Starts watching the focus; the kit's windows call it, screens need not.
void install();
bool isVisible();
// Where the keyboard stands when shown, for the current screen and orientation.
QRect frame();
// Shows `accessory` (a field's input accessory bar) across the bottom of `field`'s window, or
// hides it. The desktop draws no keyboard, so the bar rests on the window's bottom edge
// rather than above a keyboard nobody sees; it lives in the window while shown, so nothing the
// field sits in clips it.
void placeAccessory(QWidget *accessory, QWidget *field, bool shown);

bool isTextInput(const QWidget *widget);
// Focuses `widget` (the keyboard shows for text inputs).
bool becomeFirstResponder(QWidget *widget);
// Takes the focus from `widget` when it has it; the keyboard hides.
bool resignFirstResponder(QWidget *widget);
// Takes the focus from whatever text input inside `view` has it. True when one had it.
bool endEditing(QWidget *view, bool force = true);

} // namespace keyboard
} // namespace kit
