/*
 * Shows text on a label in the italic system font and can undo it. The text and the font it
 * displaced are kept in dynamic properties on the label, so the state lasts as long as the label
 * does.
 */
#include "parameters/LabelItalicText.h"

#include "Model/SkinFonts.h"

#include "platform/kit/Font.h"

#include <QLabel>
#include <QVariant>

namespace {

constexpr const char *kItalicTextProperty = "zl.italicText";
// The label's own font while the italic text is shown: the text carries the system font, the
// label keeps its own for whatever it shows next.
constexpr const char *kOwnFontProperty = "zl.italicText.ownFont";

} // namespace

QString italicText(const QLabel *label)
{
    if (!label)
        return {};
    const QVariant text = label->property(kItalicTextProperty);
    return text.isValid() ? text.toString() : QString();
}

void setItalicText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    // Saved on the first call alone: a second call would find the italic font here and keep it as
    // the label's own.
    if (!label->property(kOwnFontProperty).isValid())
        label->setProperty(kOwnFontProperty, label->font());
    const QFont own = label->property(kOwnFontProperty).value<QFont>();
    QFont italic = SkinFonts::systemFontOfSize(kit::fontSize(own));
    italic.setItalic(true);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString());
    label->setFont(italic);
    label->setProperty(kItalicTextProperty, text);
    label->setText(text);
}

void clearItalicText(QLabel *label)
{
    if (!label || !label->property(kItalicTextProperty).isValid())
        return;
    // Setting an invalid QVariant removes the property, so the next `setItalicText` saves the font
    // afresh.
    label->setProperty(kItalicTextProperty, QVariant());
    const QVariant own = label->property(kOwnFontProperty);
    label->setProperty(kOwnFontProperty, QVariant());
    if (own.isValid())
        label->setFont(own.value<QFont>());
}
