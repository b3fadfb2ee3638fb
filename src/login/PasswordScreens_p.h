#pragma once

// What the password screens share: the text field delegate's begin and end of editing from the
// fields' focus, and the look of their controls.

#include <QColor>
#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QString>

#include <functional>

namespace passwordscreens {

// Reports a field's focus as the begin (true) and end (false) of its editing.
class FieldEditingFilter : public QObject
{
public:
    FieldEditingFilter(QLineEdit *field, std::function<void(QLineEdit *, bool)> editing)
        : QObject(field), m_field(field), m_editing(std::move(editing))
    {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field && m_editing && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            m_editing(m_field, event->type() == QEvent::FocusIn);
        return false;
    }

private:
    QLineEdit *m_field;
    std::function<void(QLineEdit *, bool)> m_editing;
};

inline QString cssColor(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

// A borderless field on a clear background; a password field echoes dots and keeps its text
// from input methods that learn words.
inline QLineEdit *plainField(QWidget *parent, const QString &identifier, bool password)
{
    auto *field = new QLineEdit(parent);
    field->setFrame(false);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setObjectName(identifier);
    if (password) {
        field->setEchoMode(QLineEdit::Password);
        field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }
    return field;
}

} // namespace passwordscreens
