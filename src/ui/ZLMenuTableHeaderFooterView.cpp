/*
 * Builds the title label in the constructor, styled from the skin, and the button on the first
 * call that needs it. Both are children of the content view. Each resize places the label again,
 * and the button too once it exists.
 */
#include "ui/ZLMenuTableHeaderFooterView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QLabel>
#include <QPushButton>

ZLMenuTableHeaderFooterView::ZLMenuTableHeaderFooterView(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewHeaderFooterView(reuseIdentifier, parent)
{
    SkinManager &skin = SkinManager::defaultManager();
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
    m_textLabel = new QLabel(contentView());
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = m_textLabel->palette();
    palette.setColor(QPalette::WindowText, skin.colors().cellGeneralTitleColor());
    m_textLabel->setPalette(palette);
    if (const std::optional<QFont> font = skin.fonts().generalCellSubtitle())
        m_textLabel->setFont(*font);
}

QPushButton *ZLMenuTableHeaderFooterView::doneButton()
{
    // The guarded pointer turns null if the button is deleted elsewhere; the next call then makes
    // a new one.
    if (!m_doneButton) {
        auto *button = new QPushButton(QStringLiteral("DONE"), contentView());
        button->setFlat(true);
        const QColor grey = QColor::fromRgbF(0.43f, 0.43f, 0.45f, 1.0f);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; padding-top: 10px; }")
                                  .arg(grey.name()));
        button->setGeometry(width() - DoneButtonWidth, 0, DoneButtonWidth, height());
        kit::view::setAccessibilityIdentifier(button, QStringLiteral("DONE"));
        button->hide();
        m_doneButton = button;
    }
    return m_doneButton;
}

void ZLMenuTableHeaderFooterView::showDoneButton(bool show)
{
    // Hiding goes through doneButton() too, so it makes the button if there is none yet.
    doneButton()->setHidden(!show);
}

void ZLMenuTableHeaderFooterView::resizeEvent(QResizeEvent *event)
{
    kit::TableViewHeaderFooterView::resizeEvent(event);
    // The button's width stays free even while it is hidden: a header 320 wide gives the label
    // 235, from 15 to 250, where the button starts. Below 85 the label's width is 0.
    m_textLabel->setGeometry(15, 0, std::max(0, width() - 15 - DoneButtonWidth), height());
    // Flexible left margin and height: 70 points wide at the right edge.
    if (m_doneButton)
        m_doneButton->setGeometry(width() - DoneButtonWidth, 0, DoneButtonWidth, height());
}
