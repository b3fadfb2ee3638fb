#include "parameters/LabelItalicText.h"

#include <QLabel>
#include <QVariant>

namespace {

constexpr const char *kItalicTextProperty = "zl.italicText";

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
    QFont font = label->font();
    font.setItalic(true);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString());
    label->setFont(font);
    label->setProperty(kItalicTextProperty, text);
    label->setText(text);
}

void clearItalicText(QLabel *label)
{
    if (!label || !label->property(kItalicTextProperty).isValid())
        return;
    label->setProperty(kItalicTextProperty, QVariant());
    QFont font = label->font();
    font.setItalic(false);
    label->setFont(font);
}
