#pragma once

#include "pickers/PickerBaseViewController.h"

#include "platform/kit/GrowingTextView.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "platform/kit/ViewController.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class ServerEditViewController;
namespace kit {
class BarButtonItem;
class NavigationController;
} // namespace kit

// How the server edit form reports a saved entry; the receiver dismisses the form and applies
// the entry once the dismissal has finished.
class ServerEditViewControllerDelegate
{
public:
    virtual ~ServerEditViewControllerDelegate() = default;
    // A new publisher.
    virtual void serverEditViewControllerDidSelectNewUrl(ServerEditViewController *form, const QString &label, const QString &url) = 0;
    // An edited publisher; `forUrl` is the address it had before.
    virtual void serverEditViewControllerDidEditUrl(ServerEditViewController *form, const QString &label, const QString &url,
                                                    const std::optional<QString> &forUrl) = 0;
    // A new authentication server; `envValue` is its routing environment, "" when none was entered.
    virtual void serverEditViewControllerDidSelectNewGatewayUrl(ServerEditViewController *form, const QString &label,
                                                                const QString &url, const QString &envValue) = 0;
    virtual void serverEditViewControllerDidEditGatewayUrl(ServerEditViewController *form, const QString &label, const QString &url,
                                                           const QString &envValue, const std::optional<QString> &forUrl) = 0;
};

// The form that adds or edits one entry of the server lists: a publisher, or an authentication
// server with its routing environment, version, client ID and secret. The server list sets its
// state and title before the view loads (a title containing "Add" adds, any other edits),
// learns the entry through the delegate and dismisses the form. It can fill itself from a
// server configuration read from a QR code.
class ServerEditViewController : public kit::ViewController,
                                 public kit::TextViewDelegate,
                                 public kit::TextFieldDelegate,
                                 public PickerBaseViewControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ServerEditViewController");
    // The navigation controller around the form, the destination of the server list's segues.
    static inline const QString NavigationIdentifier = QStringLiteral("NavServerEditViewController");

    static inline const QString AddPublisherTitle = QStringLiteral("Add Publisher");
    static inline const QString AddGatewayTitle = QStringLiteral("Add Authentication Server");
    static inline const QString EditPublisherTitle = QStringLiteral("Edit Publisher");
    static inline const QString EditGatewayTitle = QStringLiteral("Edit Authentication Server");
    static inline const QString DefaultLabel = QStringLiteral("Default");

    static inline const QString NoLabelMessage = QStringLiteral("Please fill Server label.");
    static inline const QString NoUrlMessage = QStringLiteral("Please fill Server Url.");
    static inline const QString InvalidUrlSuffix = QStringLiteral(" is not valid URL.");
    // The second line under the invalid-address message for an address that would send
    // passwords and tokens in the clear.
    static inline const QString HttpsRequiredLine = QStringLiteral("Please enter an https:// address.");
    static inline const QString LabelExistsSuffix = QStringLiteral(" already exists Please choose different server label.");
    static inline const QString UrlExistsSuffix = QStringLiteral(" already exists Please choose different server url.");
    static inline const QString NoCameraMessage =
        QStringLiteral("Zenlark does not have access to your camera.\nYou can enable access in Privacy Settings.");
    static inline const QString BadConfigurationMessage = QStringLiteral("Unable to get Environment config from QR");

    static inline const QString LabelPlaceholder = QStringLiteral("Server Label");
    static inline const QString UrlPlaceholder = QStringLiteral("https://server.example.com");
    static inline const QString ClientIDPlaceholder = QStringLiteral("Client ID");
    static inline const QString ClientSecretPlaceholder = QStringLiteral("Client Secret");
    static inline const QString EnvironmentPlaceholder = QStringLiteral("Routing Environment");
    static inline const QString VersionPlaceholder = QStringLiteral("Version");
    static constexpr double GrowingFieldMaxHeight = 75;

    // One element of a configuration's "customFields" array.
    struct Field
    {
        std::optional<QString> fieldKey;
        std::optional<QString> fieldValue;
        std::optional<bool> isSecured;
    };

    // The placeholder style of the four gateway fields, fixed when the form is made.
    struct PlaceholderAttributes
    {
        std::optional<QFont> font;
        QColor foregroundColor;
    };

    ServerEditViewController();
    ~ServerEditViewController() override;

    // --- State the server list sets before the view loads ---
    bool isGatewayServer() const { return m_isGatewayServer; }
    void setIsGatewayServer(bool isGatewayServer) { m_isGatewayServer = isGatewayServer; }
    ServerEditViewControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(const kit::Ref<ServerEditViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(ServerEditViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    const QMap<QString, QString> &namesDict() const { return m_namesDict; }
    void setNamesDict(const QMap<QString, QString> &names) { m_namesDict = names; }
    const QStringList &disAllowedNames() const { return m_disAllowedNames; }
    void setDisAllowedNames(const QStringList &names) { m_disAllowedNames = names; }
    const QStringList &disAllowedUrls() const { return m_disAllowedUrls; }
    void setDisAllowedUrls(const QStringList &urls) { m_disAllowedUrls = urls; }
    const std::optional<QString> &editUrl() const { return m_editUrl; }
    void setEditUrl(const std::optional<QString> &url) { m_editUrl = url; }
    const PlaceholderAttributes &placeholderAttributes() const { return m_placeholderAttributes; }

    // --- Outlets; connecting one styles its view from the skin ---
    QPushButton *qrButton() const { return m_qrButton; }
    void setQrButton(QPushButton *button);
    const kit::Ref<kit::LayoutConstraint> &qrButtonHeight() const { return m_qrButtonHeight; }
    void setQrButtonHeight(kit::Ref<kit::LayoutConstraint> constraint);
    QLabel *serverLabel() const { return m_serverLabel; }
    void setServerLabel(QLabel *label);
    QLabel *serverUrl() const { return m_serverUrl; }
    void setServerUrl(QLabel *label);
    const kit::Ref<kit::LayoutConstraint> &envTop() const { return m_envTop; }
    void setEnvTop(kit::Ref<kit::LayoutConstraint> constraint) { m_envTop = std::move(constraint); }
    kit::GrowingTextView *nameTextField() const { return m_nameTextField; }
    void setNameTextField(kit::GrowingTextView *view);
    kit::GrowingTextView *urlTextField() const { return m_urlTextField; }
    void setUrlTextField(kit::GrowingTextView *view);
    kit::TextField *clientIDTextField() const { return m_clientIDTextField; }
    void setClientIDTextField(kit::TextField *field);
    kit::TextField *clientSecretTextField() const { return m_clientSecretTextField; }
    void setClientSecretTextField(kit::TextField *field);
    QWidget *sep3() const { return m_sep3; }
    void setSep3(QWidget *view);
    QWidget *sep4() const { return m_sep4; }
    void setSep4(QWidget *view);
    QWidget *sep5() const { return m_sep5; }
    void setSep5(QWidget *view);
    QWidget *environmentView() const { return m_environmentView; }
    void setEnvironmentView(QWidget *view) { m_environmentView = view; }
    const kit::Ref<kit::LayoutConstraint> &environmentViewHeight() const { return m_environmentViewHeight; }
    void setEnvironmentViewHeight(kit::Ref<kit::LayoutConstraint> constraint) { m_environmentViewHeight = std::move(constraint); }
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    QWidget *separatorView2() const { return m_separatorView2; }
    void setSeparatorView2(QWidget *view);
    QWidget *separatorView3() const { return m_separatorView3; }
    void setSeparatorView3(QWidget *view);
    kit::TextField *envTextField() const { return m_envTextField; }
    void setEnvTextField(kit::TextField *field);
    kit::TextField *verTextField() const { return m_verTextField; }
    void setVerTextField(kit::TextField *field);

    // --- Actions ---
    // Ends editing and dismisses the form; nothing is reported or stored.
    void cancel(const kit::Ref<kit::BarButtonItem> &sender = {});
    // Checks the entry, reports it to the delegate and keeps an authentication server's client
    // settings and version under its address. The delegate dismisses the form.
    void done(const kit::Ref<kit::BarButtonItem> &sender = {});
    // A one-button alert over the form on a later turn, while the form lives.
    void notifyUser(const QString &message);
    // Asks for the camera, then opens the QR picker over the form.
    void openQRScreen();
    // The QR picker's result: the scanned server configuration fills the address and gateway fields.
    void pickerViewControllerDidSelectText(PickerBaseViewController *picker, const QString &text,
                                           const PickerCallbackObject &callbackObject) override;
    // The top-level JSON object of the text; nothing for another JSON value or no JSON (the
    // parser's error is written to the standard output).
    static std::optional<QVariantMap> convertQRStringToDictionary(const QString &text);
    // Return in the label and address views moves the focus on; a typed line break is refused.
    bool textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange range, const QString &replacement) override;
    // Return in a gateway field moves the focus on, from the secret field nowhere.
    bool textFieldShouldReturn(kit::TextField *field);
    // The keyboard does not close merely because no field has the focus.
    bool disablesAutomaticKeyboardDismissal() const { return true; }
    void setDisablesAutomaticKeyboardDismissal(bool) {}

    // What a configuration fills in, read by the rules of the QR format: the addresses of both
    // servers (nothing when absent or no text) and the "customFields" records, the
    // authentication server's first.
    struct ScannedConfiguration
    {
        std::optional<QString> authUrl;
        std::optional<QString> distUrl;
        std::vector<Field> fields;
    };
    static ScannedConfiguration readConfiguration(const QVariantMap &configuration);

    // Makes the QR picker inside its navigation controller; tests replace it. Nothing when the
    // picker cannot be made.
    using QRPickerFactory = std::function<kit::Ref<kit::NavigationController>()>;
    static void setQRPickerFactory(QRPickerFactory factory);

    // The address may carry credentials: https, or http to this machine only.
    static bool isSecureAddress(const QString &url);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    static void registerInterfaceFile();

protected:
    void loadView() override;

private:
    void showAdditionals();
    void hideAdditionals();
    void presentAlert(const QString &message);
    void fill(kit::TextField *field, const Field &record, bool mayUnmask);
    bool isBuiltInGateway() const;

    bool m_isGatewayServer = false;
    kit::DelegateRef<ServerEditViewControllerDelegate> m_delegate;
    QMap<QString, QString> m_namesDict;
    QStringList m_disAllowedNames;
    QStringList m_disAllowedUrls;
    std::optional<QString> m_editUrl;
    const PlaceholderAttributes m_placeholderAttributes;
    bool m_firstFocusPending = false;

    QPointer<QPushButton> m_qrButton;
    kit::Ref<kit::LayoutConstraint> m_qrButtonHeight;
    QPointer<QLabel> m_serverLabel;
    QPointer<QLabel> m_serverUrl;
    kit::Ref<kit::LayoutConstraint> m_envTop;
    QPointer<kit::GrowingTextView> m_nameTextField;
    QPointer<kit::GrowingTextView> m_urlTextField;
    QPointer<kit::TextField> m_clientIDTextField;
    QPointer<kit::TextField> m_clientSecretTextField;
    QPointer<QWidget> m_sep3;
    QPointer<QWidget> m_sep4;
    QPointer<QWidget> m_sep5;
    QPointer<QWidget> m_environmentView;
    kit::Ref<kit::LayoutConstraint> m_environmentViewHeight;
    QPointer<QWidget> m_separatorView;
    QPointer<QWidget> m_separatorView2;
    QPointer<QWidget> m_separatorView3;
    QPointer<kit::TextField> m_envTextField;
    QPointer<kit::TextField> m_verTextField;
};
