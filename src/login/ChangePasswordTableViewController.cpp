#include "login/ChangePasswordTableViewController.h"

#include "login/PasswordReplies_p.h"
#include "login/PasswordScreens_p.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "server/ServerManager.h"

#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace {

const QString kChangeErrorReceivingData = QStringLiteral("Error receiving data,\nPlease try again.");

// One row of the form: the field's title on the left, the field filling the rest.
class ChangePasswordCell : public kit::TableViewCell
{
public:
    ChangePasswordCell(const QString &reuseIdentifier, const QString &title, const QString &fieldIdentifier)
        : kit::TableViewCell(Style::Default, reuseIdentifier)
    {
        setSelectionStyle(SelectionStyle::None);
        label = new QLabel(title, contentView());
        label->setTextFormat(Qt::PlainText);
        field = passwordscreens::plainField(contentView(), fieldIdentifier, true);
        field->setPlaceholderText(QStringLiteral("Required"));
    }

    QLabel *label = nullptr;
    QLineEdit *field = nullptr;

protected:
    void layoutSubviews() override
    {
        kit::TableViewCell::layoutSubviews();
        const QRect area = contentView()->rect();
        const int titleWidth = std::min(170, area.width() / 2);
        kit::view::setFrame(label, QRect(16, 0, titleWidth, area.height()));
        const int fieldLeft = 16 + titleWidth + 8;
        kit::view::setFrame(field, QRect(fieldLeft, 4, std::max(0, area.width() - fieldLeft - 16), area.height() - 8));
    }
};

} // namespace

QString PasswordValidationError::message() const
{
    if (kind == Kind::confirmationMisMatch)
        return QStringLiteral("Passwords do not match please retype");
    return QStringLiteral("Please fill ") + field;
}

ChangePasswordTableViewController::ChangePasswordTableViewController() = default;

ChangePasswordTableViewController::~ChangePasswordTableViewController() = default;

std::shared_ptr<ChangePasswordTableViewController> ChangePasswordTableViewController::self()
{
    return std::static_pointer_cast<ChangePasswordTableViewController>(shared_from_this());
}

kit::Ref<ZLActivityIndicatorViewController> ChangePasswordTableViewController::indicationViewController()
{
    if (!m_indicationViewController) {
        m_indicationViewController = ZLActivityIndicatorViewController::createFromStoryBoard();
        if (m_indicationViewController) {
            m_indicationViewController->setIsCancelable(true);
            const std::weak_ptr<ChangePasswordTableViewController> weak = self();
            m_indicationViewController->setCancelActionClosure([weak] {
                if (const auto form = weak.lock())
                    ++form->m_requestGeneration;
                ServerManager::defaultManager().cancelAllTasks();
            });
        }
    }
    return m_indicationViewController;
}

void ChangePasswordTableViewController::loadView()
{
    auto *table = new kit::TableView(kit::TableView::Style::Grouped);
    kit::view::setAccessibilityIdentifier(table, Identifier);
    m_tableView = table;
    const struct
    {
        const char *reuse;
        const char *title;
        const char *identifier;
    } rows[3] = {{"ChangePassword.old", "Current password", "oldPasswordTextField"},
                 {"ChangePassword.new", "New password", "newPasswordTextField"},
                 {"ChangePassword.confirm", "Confirm password", "confirmPasswordTextField"}};
    QLineEdit *fields[3] = {};
    for (int row = 0; row < 3; ++row) {
        auto *cell = new ChangePasswordCell(QLatin1String(rows[row].reuse), QLatin1String(rows[row].title),
                                            QLatin1String(rows[row].identifier));
        cell->setParent(table->contentView());
        cell->hide();
        m_cells.emplace_back(cell);
        m_titleLabels.emplace_back(cell->label);
        fields[row] = cell->field;
    }
    m_oldPasswordTextField = fields[0];
    m_newPasswordTextField = fields[1];
    m_confirmPasswordTextField = fields[2];
    setView(table);

    const std::weak_ptr<ChangePasswordTableViewController> weak = self();
    m_cancelButton = kit::BarButtonItem::withTitle(QStringLiteral("Cancel"), kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &) {
        if (const auto form = weak.lock())
            form->cancel();
    });
    navigationItem().setLeftBarButtonItem(m_cancelButton);
    navigationItem().setRightBarButtonItem(kit::BarButtonItem::withTitle(QStringLiteral("Change"), kit::BarButtonItem::Style::Done, [weak](kit::BarButtonItem &) {
        if (const auto form = weak.lock())
            form->change();
    }));
    setTitle(QStringLiteral("Change Password"));
}

void ChangePasswordTableViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    SkinManager &skin = SkinManager::defaultManager();
    const QColor background = skin.colors().containerBackgroundColor();
    kit::view::setBackgroundColor(m_tableView, background);
    const std::weak_ptr<ChangePasswordTableViewController> weak = self();
    for (QLineEdit *field : {m_oldPasswordTextField.data(), m_newPasswordTextField.data(), m_confirmPasswordTextField.data()}) {
        if (!field)
            continue;
        kit::view::setBackgroundColor(field, background);
        field->setAutoFillBackground(true);
        QObject::connect(field, &QLineEdit::returnPressed, field, [weak, field] {
            if (const auto form = weak.lock())
                form->textFieldShouldReturn(field);
        });
    }
    for (const QPointer<QLabel> &label : m_titleLabels) {
        if (!label)
            continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, skin.colors().cellGeneralTextColor());
        label->setPalette(palette);
    }
    if (m_tableView) {
        const std::shared_ptr<ChangePasswordTableViewController> form = self();
        m_tableView->setDataSource(kit::Ref<kit::TableViewDataSource>(form, static_cast<kit::TableViewDataSource *>(this)));
        m_tableView->setTableDelegate(kit::Ref<kit::TableViewDelegate>(form, static_cast<kit::TableViewDelegate *>(this)));
        m_tableView->reloadData();
    }
    // Pushed on a stack (or alone): the back button, not a cancel item.
    kit::NavigationController *navigation = navigationController();
    if (!navigation || navigation->viewControllers().empty() || navigation->viewControllers().front().get() != this)
        navigationItem().setLeftBarButtonItem(nullptr);
}

// One section holds the three fields: every header reads the login name, so the name heads the
// form once rather than once per field.
int ChangePasswordTableViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return 1;
}

int ChangePasswordTableViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    return section == 0 ? int(m_cells.size()) : 0;
}

kit::TableViewCell *ChangePasswordTableViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= int(m_cells.size()) || !m_cells[size_t(indexPath.row)])
        return nullptr;
    kit::TableViewCell *cell = m_cells[size_t(indexPath.row)];
    // The table queues a cell it no longer shows under its reuse identifier; taken back here so
    // the queue never hands it out twice.
    if (table)
        (void)table->dequeueReusableCell(cell->reuseIdentifier());
    return cell;
}

QString ChangePasswordTableViewController::titleForHeaderInSection(kit::TableView *, int)
{
    return loginName();
}

double ChangePasswordTableViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return SkinManager::defaultManager().dimensions().standardHeaderHeight();
}

QWidget *ChangePasswordTableViewController::viewForHeaderInSection(kit::TableView *table, int section)
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("ChangePassword.header"));
    label->setTextFormat(Qt::PlainText);
    label->setText(titleForHeaderInSection(table, section));
    label->setContentsMargins(16, 0, 16, 6);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SkinManager::defaultManager().colors().cellGeneralTextColor());
    label->setPalette(palette);
    return label;
}

double ChangePasswordTableViewController::heightForFooterInSection(kit::TableView *, int)
{
    return 0.1;
}

void ChangePasswordTableViewController::scrollViewWillBeginDragging(kit::ScrollView *)
{
    kit::keyboard::endEditing(viewIfLoaded());
}

QString ChangePasswordTableViewController::loginName() const
{
    if (!m_userName.isNull())
        return m_userName;
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
    return user ? user->userName() : QString();
}

void ChangePasswordTableViewController::change()
{
    kit::keyboard::endEditing(viewIfLoaded());
    changePassword();
}

void ChangePasswordTableViewController::cancel()
{
    dismiss(true);
}

bool ChangePasswordTableViewController::textFieldShouldReturn(QLineEdit *textField)
{
    if (textField == m_oldPasswordTextField) {
        kit::keyboard::resignFirstResponder(textField);
        kit::keyboard::becomeFirstResponder(m_newPasswordTextField);
    } else if (textField == m_newPasswordTextField) {
        kit::keyboard::resignFirstResponder(textField);
        kit::keyboard::becomeFirstResponder(m_confirmPasswordTextField);
    } else if (textField == m_confirmPasswordTextField) {
        kit::keyboard::resignFirstResponder(textField);
        change();
    }
    return true;
}

std::optional<PasswordValidationError> ChangePasswordTableViewController::validatePasswordsFill() const
{
    const QString current = m_oldPasswordTextField ? m_oldPasswordTextField->text() : QString();
    const QString fresh = m_newPasswordTextField ? m_newPasswordTextField->text() : QString();
    const QString confirmation = m_confirmPasswordTextField ? m_confirmPasswordTextField->text() : QString();
    if (current.isEmpty())
        return PasswordValidationError::requiredFiledMissing(QStringLiteral("old password"));
    if (fresh.isEmpty())
        return PasswordValidationError::requiredFiledMissing(QStringLiteral("new password"));
    if (confirmation.isEmpty())
        return PasswordValidationError::requiredFiledMissing(QStringLiteral("confirm password"));
    if (fresh != confirmation)
        return PasswordValidationError::confirmationMisMatch();
    return std::nullopt;
}

void ChangePasswordTableViewController::changePassword()
{
    if (const std::optional<PasswordValidationError> failure = validatePasswordsFill()) {
        showAlertWithMsg(failure->message());
        return;
    }
    const std::weak_ptr<ChangePasswordTableViewController> weak = self();
    auto send = [weak] {
        if (const auto form = weak.lock())
            form->requestChangePassword();
    };
    if (const kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController())
        wait->presentFrom(this, true, std::move(send));
    else
        send();
}

void ChangePasswordTableViewController::requestChangePassword()
{
    const QString name = loginName();
    const QJsonObject body{{QStringLiteral("LoginName"), name.isNull() ? QStringLiteral("") : name},
                           {QStringLiteral("Password"), m_oldPasswordTextField ? m_oldPasswordTextField->text() : QString()},
                           {QStringLiteral("NewPassword"), m_newPasswordTextField ? m_newPasswordTextField->text() : QString()}};
    const quint64 generation = ++m_requestGeneration;
    const std::weak_ptr<ChangePasswordTableViewController> weak = self();
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::ChangePassword, body,
        [weak, generation](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
                           const platform::Error &error) {
            const auto form = weak.lock();
            // Gone, or cancelled on the wait screen while the reply was on its way.
            if (!form || form->m_requestGeneration != generation)
                return;
            auto handle = [form, reply, error] { form->handleReply(reply, error); };
            if (const kit::Ref<ZLActivityIndicatorViewController> wait = form->m_indicationViewController)
                wait->dismiss(true, handle);
            else
                handle();
        });
}

void ChangePasswordTableViewController::handleReply(const std::optional<QJsonObject> &reply, const platform::Error &error)
{
    // Cancelled elsewhere: the wait has gone, the form stays without a word.
    if (ServerManager::isCancelled(error))
        return;
    if (error) {
        showAlertWithMsg(error.localizedDescription());
        return;
    }
    if (!reply) {
        showAlertWithMsg(kChangeErrorReceivingData);
        return;
    }
    const qint64 status = passwordreply::status(*reply);
    switch (status) {
    case 0:
    case 100102:
    case 100103:
    case 51014:
        showAlertWithMsg(passwordreply::message(*reply, kChangeErrorReceivingData));
        return;
    case 100104:
        break;
    default:
        showAlertWithMsg(kChangeErrorReceivingData);
        return;
    }
    const QString newPassword = m_newPasswordTextField ? m_newPasswordTextField->text() : QString();
    // The device's kept password belongs to the stored user: a change made for another login
    // name (typed on the login screen) must not make it accept that user's password.
    const platform::store::Ref<ZLUser> stored = ZLCoreData::currentLogin();
    if (stored && stored->userName().compare(loginName(), Qt::CaseInsensitive) == 0)
        ZLCoreData::changeCurrentUserPassword(newPassword);
    if (const auto receiver = delegate())
        receiver->changePasswordTableViewController(this, newPassword);
}

void ChangePasswordTableViewController::showAlertWithMsg(const QString &message)
{
    auto alert = kit::AlertController::create(QString(), message, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
    present(alert, true);
}
