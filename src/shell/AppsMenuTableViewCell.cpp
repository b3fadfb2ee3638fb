#include "shell/AppsMenuTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QPushButton>

AppsMenuTableViewCell::AppsMenuTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(style, reuseIdentifier, parent)
{
}

AppsMenuTableViewCell *AppsMenuTableViewCell::build()
{
    auto *cell = new AppsMenuTableViewCell();
    cell->setSelectionStyle(SelectionStyle::None);
    kit::view::setBackgroundColor(cell, Qt::transparent);
    kit::view::setBackgroundColor(cell->contentView(), Qt::transparent);
    auto *icon = new kit::Label(QString(), cell->contentView());
    icon->setTextAlignment(Qt::AlignCenter);
    kit::view::setAccessibilityIdentifier(icon, QStringLiteral("appIcon"));
    auto *name = new kit::Label(QString(), cell->contentView());
    kit::view::setAccessibilityIdentifier(name, QStringLiteral("appName"));
    auto *info = new kit::Label(QString(), cell->contentView());
    info->setTextAlignment(Qt::AlignCenter);
    auto *button = new QPushButton(cell->contentView());
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    button->setCursor(Qt::PointingHandCursor);
    cell->setIconLabel(icon);
    cell->setAppNameLabel(name);
    cell->setInfoLabel(info);
    cell->setInfoButton(button);
    button->raise();
    return cell;
}

void AppsMenuTableViewCell::setAppNameLabel(kit::Label *label)
{
    m_appNameLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    label->setTextColor(skin.colors().generalTextColor());
    if (const std::optional<QFont> font = skin.fonts().applicationsName())
        label->setFont(*font);
}

void AppsMenuTableViewCell::setInfoButton(QPushButton *button)
{
    m_infoButton = button;
    if (button)
        kit::view::setAccessibilityIdentifier(button, InfoButtonIdentifier);
}

void AppsMenuTableViewCell::setInfoLabel(kit::Label *label)
{
    m_infoLabel = label;
    if (!label)
        return;
    label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    label->setEnabled(true);
    if (const std::optional<QFont> font = SkinFonts::fontWithName(ZLSymbolsFont::kFontName, 28))
        label->setFont(*font);
    kit::view::setBackgroundColor(label, Qt::transparent);
    label->setTextColor(SkinManager::defaultManager().colors().menuGreyText());
    label->setText(QString(""));
}

void AppsMenuTableViewCell::showInfo()
{
    m_infoLabel->setText(SkinManager::defaultManager().fonts().ZLSymbols().info());
    m_infoButton->setHidden(false);
}

void AppsMenuTableViewCell::hideInfo()
{
    m_infoLabel->setText(QString(""));
    m_infoButton->setHidden(true);
}

void AppsMenuTableViewCell::showSelected(bool animated, std::function<void()> completion)
{
    showNameFont(true, animated, std::move(completion));
}

void AppsMenuTableViewCell::showUnselected(bool animated, std::function<void()> completion)
{
    showNameFont(false, animated, std::move(completion));
}

void AppsMenuTableViewCell::showNameFont(bool selected, bool animated, std::function<void()> completion)
{
    QPointer<kit::Label> label(m_appNameLabel);
    kit::transition(m_appNameLabel, animated ? SelectionFadeDuration : 0, kit::AnimationOptionTransitionCrossDissolve,
                    [label, selected] {
                        if (!label)
                            return;
                        SkinFonts &fonts = SkinManager::defaultManager().fonts();
                        const std::optional<QFont> font = selected ? fonts.applicationsNameSelected() : fonts.applicationsName();
                        if (font)
                            label->setFont(*font);
                    },
                    [completion = std::move(completion)](bool) {
                        if (completion)
                            completion();
                    });
}

void AppsMenuTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    if (m_iconLabel)
        m_iconLabel->setText(QString(""));
    if (m_appNameLabel)
        m_appNameLabel->setText(QString(""));
}

void AppsMenuTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const QRect bounds = contentView()->rect();
    constexpr int Side = 41;
    constexpr int Margin = 12;
    const int h = bounds.height();
    if (m_iconLabel)
        m_iconLabel->setGeometry(Margin, 0, 28, h);
    if (m_infoLabel)
        m_infoLabel->setGeometry(bounds.width() - Side - 4, 0, Side, h);
    if (m_infoButton)
        m_infoButton->setGeometry(bounds.width() - Side - 4, 0, Side, h);
    if (m_appNameLabel)
        m_appNameLabel->setGeometry(Margin + 28 + 10, 0, std::max(0, bounds.width() - (Margin + 38) - Side - 8), h);
}
