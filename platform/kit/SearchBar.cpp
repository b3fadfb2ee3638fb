#include "platform/kit/SearchBar.h"

#include "platform/kit/Keyboard.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace kit {

SearchBar::SearchBar(QWidget *parent) : QWidget(parent), m_field(new QLineEdit(this)), m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("kit.searchbar"));
    m_field->setObjectName(QStringLiteral("kit.searchbar.field"));
    m_field->setClearButtonEnabled(true);
    m_field->installEventFilter(this);
    m_cancel->setObjectName(QStringLiteral("kit.searchbar.cancel"));
    m_cancel->setText(QStringLiteral("Cancel"));
    m_cancel->setFlat(true);
    m_cancel->hide();
    QObject::connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (auto delegate = m_delegate.lock())
            delegate->searchBarTextDidChange(this, text);
    });
    QObject::connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (auto delegate = m_delegate.lock())
            delegate->searchBarSearchButtonClicked(this);
    });
    QObject::connect(m_cancel, &QPushButton::clicked, this, [this] {
        keyboard::resignFirstResponder(m_field);
        if (auto delegate = m_delegate.lock())
            delegate->searchBarCancelButtonClicked(this);
    });
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString &text)
{
    m_field->setText(text);
}

void SearchBar::setPlaceholder(const QString &placeholder)
{
    m_field->setPlaceholderText(placeholder);
}

void SearchBar::setShowsCancelButton(bool shows)
{
    m_showsCancel = shows;
    m_cancel->setVisible(shows);
    resizeEvent(nullptr);
}

void SearchBar::resizeEvent(QResizeEvent *)
{
    const int cancelWidth = m_showsCancel ? 70 : 0;
    m_field->setGeometry(8, 7, width() - 16 - cancelWidth, height() - 14);
    m_cancel->setGeometry(width() - cancelWidth, 0, cancelWidth, height());
}

SearchBar::~SearchBar()
{
    delete m_accessory.data();
}

void SearchBar::setInputAccessoryView(QWidget *view)
{
    if (m_accessory == view)
        return;
    delete m_accessory.data();
    m_accessory = view;
    if (view) {
        view->hide();
        placeAccessory(m_field->hasFocus());
    }
}

// The accessory lives in the window while shown, so nothing the bar sits in clips it.
void SearchBar::placeAccessory(bool shown)
{
    QWidget *accessory = m_accessory;
    if (!accessory)
        return;
    if (!shown) {
        accessory->hide();
        return;
    }
    QWidget *top = window();
    if (top == this) {
        accessory->hide();
        return;
    }
    if (accessory->parentWidget() != top)
        accessory->setParent(top);
    const QRect keys = keyboard::frame();
    const int height = accessory->height() > 0 ? accessory->height() : 44;
    accessory->setGeometry(0, keys.top() - height, top->width(), height);
    accessory->show();
    accessory->raise();
}

bool SearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return false;
    placeAccessory(event->type() == QEvent::FocusIn);
    if (auto delegate = m_delegate.lock()) {
        if (event->type() == QEvent::FocusIn)
            delegate->searchBarTextDidBeginEditing(this);
        else
            delegate->searchBarTextDidEndEditing(this);
    }
    return false;
}

} // namespace kit
