#include "ui/ZLCustomLabel.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "platform/kit/Font.h"

#include <QFont>

ZLCustomLabel::ZLCustomLabel(QWidget *parent) : QLabel(parent)
{
    // Card texts are the server's.
    setTextFormat(Qt::PlainText);
}

void ZLCustomLabel::setFontName(const QString &name)
{
    m_fontName = name;
    if (name.isEmpty())
        return;
    // Card authors name a face the way the original platform does ("Family-Style"); a name no
    // installed font answers to leaves the label with what it shows when given no font at all.
    setFont(SkinFonts::fontWithName(name, kit::fontSize(font())).value_or(kit::bodyFont()));
}

void ZLCustomLabel::setFontSize(uint size)
{
    m_fontSize = size;
    if (size == 0)
        return;
    QFont sized = font();
    kit::setFontSize(sized, std::min(size, MaximumFontSize));
    setFont(sized);
}

void ZLCustomLabel::setFontColor(const QColor &color)
{
    if (!color.isValid())
        return;
    m_fontColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

void ZLCustomLabel::setFontValue(const QString &value)
{
    m_fontValue = value;
    const QString glyph = ZLFormats::unicodeStringFromHex(value);
    if (glyph.isEmpty() || glyph.at(0).unicode() == 0)
        return;
    setText(glyph);
}

QColor ZLCustomLabel::enabledFontColorOrDefault() const
{
    return m_enabledFontColor.isValid() ? m_enabledFontColor : SkinManager::defaultManager().colors().cellSelectedColor();
}

QColor ZLCustomLabel::disabledFontColorOrDefault() const
{
    return m_disabledFontColor.isValid() ? m_disabledFontColor : SkinManager::defaultManager().colors().disabledColor();
}

QColor ZLCustomLabel::textColor() const
{
    return palette().color(QPalette::WindowText);
}
