#pragma once

#include <QColor>
#include <QString>

#include <optional>

// One tile of the tile picker: the value's position in the parameter's full value list, its
// text, its colour and the web address of its picture (empty when it has none).
class CollectionPickerItem
{
public:
    CollectionPickerItem() = default;

    std::optional<qsizetype> keyIndex() const { return m_keyIndex; }
    void setKeyIndex(std::optional<qsizetype> index) { m_keyIndex = index; }
    QString value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }
    std::optional<QColor> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<QColor> color) { m_backgroundColor = std::move(color); }
    QString imageUrl() const { return m_imageUrl; }
    void setImageUrl(const QString &url) { m_imageUrl = url; }

private:
    std::optional<qsizetype> m_keyIndex;
    QString m_value;
    std::optional<QColor> m_backgroundColor;
    QString m_imageUrl;
};
