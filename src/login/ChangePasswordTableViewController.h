#pragma once

#include "platform/foundation/Error.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ZLActivityIndicatorViewController;
namespace kit {
class BarButtonItem;
}

// Handed the result of a change of password (the change password form).
class ChangePasswordTableViewControllerDelegate
{
public:
    virtual ~ChangePasswordTableViewControllerDelegate() = default;
    virtual void changePasswordTableViewController(kit::ViewController *controller, const QString &newPassword) = 0;
};

// Why the form's fields cannot be sent.
struct PasswordValidationError
{
    enum class Kind { requiredFiledMissing, confirmationMisMatch };
    Kind kind = Kind::requiredFiledMissing;
    // The empty field's word: "old password", "new password" or "confirm password".
    QString field;

    static PasswordValidationError requiredFiledMissing(const QString &field) { return {Kind::requiredFiledMissing, field}; }
    static PasswordValidationError confirmationMisMatch() { return {Kind::confirmationMisMatch, QString()}; }
    // What the alert says.
    QString message() const;
};

// Replaces the user's password on the publisher: the current password, the new one and its
// confirmation in a table of three sections, checked here and sent behind the cancelable wait
// screen. A success goes to the delegate; the form stays until its opener removes it.
class ChangePasswordTableViewController : public kit::ViewController,
                                          public kit::TableViewDataSource,
                                          public kit::TableViewDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("Settings");
    static inline const QString Identifier = QStringLiteral("ChangePasswordTableViewController");

    ChangePasswordTableViewController();
    ~ChangePasswordTableViewController() override;

    std::shared_ptr<ChangePasswordTableViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ChangePasswordTableViewControllerDelegate> &delegate) { m_delegate = delegate; }
    // The login name whose password changes; null: the stored user's.
    QString userName() const { return m_userName; }
    void setUserName(const QString &userName) { m_userName = userName; }
    kit::Ref<ZLActivityIndicatorViewController> indicationViewController();
    kit::Ref<kit::BarButtonItem> cancelButton() const { return m_cancelButton; }
    const std::vector<QPointer<QLabel>> &titleLabels() const { return m_titleLabels; }
    QLineEdit *oldPasswordTextField() const { return m_oldPasswordTextField; }
    QLineEdit *newPasswordTextField() const { return m_newPasswordTextField; }
    QLineEdit *confirmPasswordTextField() const { return m_confirmPasswordTextField; }
    kit::TableView *tableView() const { return m_tableView; }

    void change();
    void cancel();
    bool textFieldShouldReturn(QLineEdit *textField);
    void changePassword();
    void requestChangePassword();
    std::optional<PasswordValidationError> validatePasswordsFill() const;
    void showAlertWithMsg(const QString &message);

    void loadView() override;
    void viewDidLoad() override;

    // Table: three sections of one row each, headed by the login name.
    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    QString titleForHeaderInSection(kit::TableView *table, int section) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    // The name as stored or typed: the table's own grouped header would print it in capitals.
    QWidget *viewForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    void scrollViewWillBeginDragging(kit::ScrollView *scrollView) override;

private:
    std::shared_ptr<ChangePasswordTableViewController> self();
    // `userName`, else the stored user's name; null when there is neither.
    QString loginName() const;
    void handleReply(const std::optional<QJsonObject> &reply, const platform::Error &error);

    std::weak_ptr<ChangePasswordTableViewControllerDelegate> m_delegate;
    QString m_userName;
    kit::Ref<ZLActivityIndicatorViewController> m_indicationViewController;
    // A cancel on the wait screen moves it on, so a reply already on its way is dropped.
    quint64 m_requestGeneration = 0;
    kit::Ref<kit::BarButtonItem> m_cancelButton;
    std::vector<QPointer<QLabel>> m_titleLabels;
    QPointer<QLineEdit> m_oldPasswordTextField;
    QPointer<QLineEdit> m_newPasswordTextField;
    QPointer<QLineEdit> m_confirmPasswordTextField;
    QPointer<kit::TableView> m_tableView;
    // The three rows, made once: a static table.
    std::vector<QPointer<kit::TableViewCell>> m_cells;
};
