#include "login/UITextField+Zenlark.h"


#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QSignalBlocker>

namespace {

const char *const kClearActionProperty = "zenlarkClearButton";
const char *const kClearFilterProperty = "zenlarkClearButtonFilter";

// Shows the field's clear button only while the field has the focus.
class ClearButtonFocusFilter : public QObject
{
public:
    ClearButtonFocusFilter(QLineEdit *field, QAction *action) : QObject(field), m_field(field), m_action(action)
    {
        m_action->setVisible(field->hasFocus());
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field && m_action && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            m_action->setVisible(event->type() == QEvent::FocusIn);
        return false;
    }

private:
    QLineEdit *m_field;
    QPointer<QAction> m_action;
};

} // namespace

namespace textfield {

void addClearButtonImage(QLineEdit *field, const QImage &image)
{
    if (!field)
        return;
    // The earlier button and its focus watcher go.
    if (auto *earlier = field->property(kClearActionProperty).value<QAction *>()) {
        field->removeAction(earlier);
        delete earlier;
    }
    if (auto *watcher = field->property(kClearFilterProperty).value<QObject *>()) {
        field->removeEventFilter(watcher);
        delete watcher;
    }
    auto *action = new QAction(QIcon(QPixmap::fromImage(image)), QString(), field);
    QObject::connect(action, &QAction::triggered, field, [field] { clear(field); });
    field->addAction(action, QLineEdit::TrailingPosition);
    auto *watcher = new ClearButtonFocusFilter(field, action);
    field->installEventFilter(watcher);
    field->setProperty(kClearActionProperty, QVariant::fromValue(action));
    field->setProperty(kClearFilterProperty, QVariant::fromValue(static_cast<QObject *>(watcher)));
}

void clear(QLineEdit *field)
{
    if (!field)
        return;
    const QSignalBlocker silent(field);
    field->setText(QStringLiteral(""));
}

} // namespace textfield
