#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// What an actions bar looks like, handed out by its delegate on request: the bar's background,
// its hairline, and the text attributes of its titles.
class ActionBarConfigurator
{
public:
    // The attribute names `buttonsAttributes` is keyed by: a QFont and a QColor.
    static inline const QString FontAttributeName = QStringLiteral("NSFont");
    static inline const QString ForegroundColorAttributeName = QStringLiteral("NSColor");

    ActionBarConfigurator() = default;

    const std::optional<QColor> &backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<QColor> &color) { m_backgroundColor = color; }
    const std::optional<QColor> &separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const std::optional<QColor> &color) { m_separatorColor = color; }
    const std::optional<QVariantMap> &buttonsAttributes() const { return m_buttonsAttributes; }
    void setButtonsAttributes(const std::optional<QVariantMap> &attributes) { m_buttonsAttributes = attributes; }

private:
    std::optional<QColor> m_backgroundColor;
    std::optional<QColor> m_separatorColor;
    std::optional<QVariantMap> m_buttonsAttributes;
};

using ActionBarConfiguratorRef = std::shared_ptr<ActionBarConfigurator>;
