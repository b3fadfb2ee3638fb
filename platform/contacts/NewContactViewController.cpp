#include "platform/contacts/NewContactViewController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Font.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/View.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace platform::contacts {

namespace {

QLabel *plainLabel(const QString &text, QWidget *parent, int points, const QColor &colour)
{
    auto *label = new QLabel(parent);
    // The values come from report data: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    QFont font = label->font();
    kit::setFontSize(font, points);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

NewContactViewController::NewContactViewController(Contact contact, bool allowsAdding)
    : m_contact(std::move(contact)), m_allowsAdding(allowsAdding)
{
}

void NewContactViewController::loadView()
{
    auto *root = new QWidget;
    kit::view::setBackgroundColor(root, QColor(0xF2, 0xF2, 0xF7));
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(16, 24, 16, 16);
    layout->setSpacing(8);

    auto *card = new QFrame(root);
    kit::view::setBackgroundColor(card, Qt::white);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 12, 16, 12);
    cardLayout->setSpacing(4);
    const QString heading = (m_contact.givenName + QLatin1Char(' ') + m_contact.familyName).trimmed();
    cardLayout->addWidget(plainLabel(heading.isEmpty() ? QStringLiteral("New Contact") : heading, card, 27, Qt::black));
    if (!m_contact.organization.isEmpty())
        cardLayout->addWidget(plainLabel(m_contact.organization, card, 17, QColor(0x6D, 0x6D, 0x72)));
    layout->addWidget(card);

    for (const PhoneNumber &phone : m_contact.phoneNumbers) {
        auto *row = new QFrame(root);
        kit::view::setBackgroundColor(row, Qt::white);
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(16, 8, 16, 8);
        rowLayout->setSpacing(2);
        rowLayout->addWidget(plainLabel(phone.label, row, 15, QColor(0x6D, 0x6D, 0x72)));
        QLabel *number = plainLabel(phone.number, row, 20, QColor(0x00, 0x7A, 0xFF));
        kit::view::setAccessibilityIdentifier(number, QStringLiteral("ContactPhone"));
        rowLayout->addWidget(number);
        layout->addWidget(row);
    }
    layout->addStretch(1);
    setView(root);

    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<NewContactViewController>(weak.lock()); };
    navigationItem().setLeftBarButtonItems({kit::BarButtonItem::withTitle(QStringLiteral("Cancel"), kit::BarButtonItem::Style::Plain,
                                                                          [self](kit::BarButtonItem &) {
                                                                              if (auto card = self())
                                                                                  card->cancel();
                                                                          })});
    if (m_allowsAdding)
        navigationItem().setRightBarButtonItems({kit::BarButtonItem::withTitle(QStringLiteral("Add"), kit::BarButtonItem::Style::Done,
                                                                               [self](kit::BarButtonItem &) {
                                                                                   if (auto card = self())
                                                                                       card->add();
                                                                               })});
}

void NewContactViewController::add()
{
    if (!m_allowsAdding)
        return;
    Error error;
    const std::shared_ptr<AddressBook> book = AddressBook::create(&error);
    const QString path = book ? book->addContact(m_contact, &error) : QString();
    // A person that could not be kept leaves the card up: the user may try again or cancel.
    if (path.isNull()) {
        Completion completion = std::move(m_completion);
        m_completion = nullptr;
        if (completion)
            completion(path, error);
        return;
    }
    leave(path, error);
}

void NewContactViewController::cancel()
{
    leave(QString(), Error());
}

void NewContactViewController::leave(const QString &path, const Error &error)
{
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    if (kit::NavigationController *navigation = navigationController())
        if (!navigation->viewControllers().empty() && navigation->viewControllers().back().get() == this)
            navigation->popViewControllerAnimated(true);
    if (completion)
        completion(path, error);
}

} // namespace platform::contacts
