#include "parameters/form/views/ZLTopBarSearchBar.h"

#include <QLineEdit>
#include <QPalette>

void ZLTopBarSearchBar::setup()
{
    m_minimal = true;
    m_tint = QColor(Qt::white);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground, true);
    if (QLineEdit *input = field()) {
        // The tint is the caret's and the selection's colour.
        QPalette palette = input->palette();
        palette.setColor(QPalette::Text, m_tint);
        palette.setColor(QPalette::Highlight, m_tint.darker(160));
        palette.setColor(QPalette::Base, QColor(255, 255, 255, 40));
        palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 170));
        input->setPalette(palette);
        input->setFrame(false);
    }
}
