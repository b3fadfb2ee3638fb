#include "parameters/form/views/ZLTopBarSearchBar.h"

#include "Model/SkinManager.h"

#include <QLineEdit>
#include <QPalette>

void ZLTopBarSearchBar::setup()
{
    m_minimal = true;
    m_tint = QColor(Qt::white);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // Inside a top bar the skin's top-bar colours stand in for the search bars' own: its
    // buttons and its typed text take them, the text in the system font of 15.
    const SkinBarAppearance skin = SkinManager::appearance();
    tintButton(cancelButton(), skin.topBarSearchBarButtonTintColor);
    if (QLineEdit *input = field()) {
        const QColor text = skin.topBarSearchFieldTextAttributes.foregroundColor.isValid()
                                ? skin.topBarSearchFieldTextAttributes.foregroundColor
                                : m_tint;
        // The tint is the caret's and the selection's colour; in the field the caret takes the
        // text's.
        QPalette palette = input->palette();
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Highlight, m_tint.darker(160));
        palette.setColor(QPalette::Base, QColor(255, 255, 255, 40));
        palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 170));
        input->setPalette(palette);
        input->setFrame(false);
        if (skin.topBarSearchFieldTextAttributes.font)
            input->setFont(*skin.topBarSearchFieldTextAttributes.font);
    }
}
