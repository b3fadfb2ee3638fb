#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// A label of a server-sent card whose font, colour and text come as a font name, a size, a
// colour and an icon-font glyph code, with one glyph and colour for a column that has a value
// and one for an empty column. The card's document sets every field under its own name.
class ZLCustomLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString fontName READ fontName WRITE setFontName)
    Q_PROPERTY(uint fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QString fontValue READ fontValue WRITE setFontValue)
    Q_PROPERTY(QString enabledFontValue READ enabledFontValue WRITE setEnabledFontValue)
    Q_PROPERTY(QColor enabledFontColor READ enabledFontColor WRITE setEnabledFontColor)
    Q_PROPERTY(QString disabledFontValue READ disabledFontValue WRITE setDisabledFontValue)
    Q_PROPERTY(QColor disabledFontColor READ disabledFontColor WRITE setDisabledFontColor)

public:
    static inline const QString ClassName = QStringLiteral("ZLCustomLabel");
    // Sizes a document may give, in whole points; 0 is none and larger ones are cut to this.
    static constexpr uint MaximumFontSize = 500;

    explicit ZLCustomLabel(QWidget *parent = nullptr);

    QString fontName() const { return m_fontName; }
    // The named font (a family, or "Family-Style") at the current size; the body font when no
    // installed font has that name.
    void setFontName(const QString &name);
    uint fontSize() const { return m_fontSize; }
    // The current font's family at this size.
    void setFontSize(uint size);
    QColor fontColor() const { return m_fontColor; }
    // The text colour; an invalid colour is none given.
    void setFontColor(const QColor &color);
    QString fontValue() const { return m_fontValue; }
    // The text becomes the one character of this hexadecimal code; a code that reads as 0
    // (no hexadecimal digit) is none given.
    void setFontValue(const QString &value);

    QString enabledFontValue() const { return m_enabledFontValue; }
    void setEnabledFontValue(const QString &value) { m_enabledFontValue = value; }
    QColor enabledFontColor() const { return m_enabledFontColor; }
    void setEnabledFontColor(const QColor &color) { m_enabledFontColor = color; }
    QString disabledFontValue() const { return m_disabledFontValue; }
    void setDisabledFontValue(const QString &value) { m_disabledFontValue = value; }
    QColor disabledFontColor() const { return m_disabledFontColor; }
    void setDisabledFontColor(const QColor &color) { m_disabledFontColor = color; }
    // The given colours, else the selected colour (enabled) and the disabled colour.
    QColor enabledFontColorOrDefault() const;
    QColor disabledFontColorOrDefault() const;

    QColor textColor() const;

private:
    QString m_fontName;
    uint m_fontSize = 0;
    QColor m_fontColor;
    QString m_fontValue;
    QString m_enabledFontValue;
    QColor m_enabledFontColor;
    QString m_disabledFontValue;
    QColor m_disabledFontColor;
};
