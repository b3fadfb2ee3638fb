#pragma once

class QImage;
class QLineEdit;

// Two additions to any text field: a clear button of one's own image, and a clear that tells
// nobody. Screens hear a field's editing through textEdited (typing only), so clear() is silent
// to them; it also blocks textChanged, which QLineEdit would send for any change of text.
namespace textfield {

// A 30 by 30 point button with the image becomes the field's right view (replacing any earlier
// one), shown only while the field is being edited; its tap clears the field.
void addClearButtonImage(QLineEdit *field, const QImage &image);
// Empties the field without a signal, an editing call or a notification.
void clear(QLineEdit *field);

} // namespace textfield
