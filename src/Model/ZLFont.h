#pragma once

#include <QFont>
#include <QString>

#include <optional>

// A font description handed to the screens, which make a platform font of it at the size they need.
class ZLFont
{
public:
    // The icon font that the application package carries, once it is in the font database.
    static QString icoMoonFontName();
    static inline const QString kIcoMoonFontName = QStringLiteral("IcoMoon-Free");

    ZLFont() = default;
    explicit ZLFont(const QString &fontName) : m_fontName(fontName) {}

    QString fontName() const { return m_fontName; }
    void setFontName(const QString &fontName) { m_fontName = fontName; }
    QString fontType() const { return m_fontType; }
    void setFontType(const QString &fontType) { m_fontType = fontType; }
    QString fontWeight() const { return m_fontWeight; }
    void setFontWeight(const QString &fontWeight) { m_fontWeight = fontWeight; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double fontSize) { m_fontSize = fontSize; }

    // The installed font of that name at `size` points; the system font when no name is set.
    // A name the font database does not know gives no font (a QFont of any name never fails).
    std::optional<QFont> fontWithSize(double size) const;

private:
    QString m_fontName;
    QString m_fontType;
    QString m_fontWeight;
    double m_fontSize = 0;
};
