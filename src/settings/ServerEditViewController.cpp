/*
 * Styles the server form's fields, fills them from the entry being edited, checks the input and
 * hands it on. loadView first passes each widget to its setter, and viewDidLoad relies on that. It
 * loads the stored texts, takes the entry's own name and address off the lists of taken ones, and
 * shows or hides the gateway fields. done reads the fields back, stops with an alert at the first
 * failed check, then calls the delegate and, for a gateway, stores or removes the credentials
 * under the address. m_editUrl is absent for a new entry.
 */
#include "settings/ServerEditViewController.h"

#include "settings/ServerAlerts.h"

#include "config/ZLCredentialHelper.h"
#include "config/ZLMDMManager.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "Model/ZLFormats.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/GrowingTextView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

// Whether `host`, as QUrl gives it (an IPv4 address in dotted decimal whatever form was typed, an
// IPv6 one without its brackets and with any zone after '%'), is an address of this machine:
// 127.0.0.0/8, ::1 or 127.0.0.0/8 mapped into IPv6 (::ffff:127.x.x.x).
bool editIsLoopbackAddress(const QString &host)
{
    if (host.contains(QLatin1Char(':'))) {
        // Cuts the zone, as inet_pton is to see the bare address: "fe80::1%en0" becomes "fe80::1".
        // Without a '%' indexOf gives -1, and left() with a negative length returns the whole
        // string.
        const QByteArray address = host.left(host.indexOf(QLatin1Char('%'))).toLatin1();
        in6_addr ip6;
        if (::inet_pton(AF_INET6, address.constData(), &ip6) != 1)
            return false;
        if (IN6_IS_ADDR_LOOPBACK(&ip6))
            return true;
        // In a mapped address the IPv4 part is bytes 12 to 15, so byte 12 is its first number: 127
        // in ::ffff:127.0.0.1.
        return IN6_IS_ADDR_V4MAPPED(&ip6) && ip6.s6_addr[12] == 127;
    }
    in_addr ip4;
    return ::inet_pton(AF_INET, host.toLatin1().constData(), &ip4) == 1 && (ntohl(ip4.s_addr) >> 24) == 127;
}

ServerEditViewController::PlaceholderAttributes editMakePlaceholderAttributes()
{
    SkinManager &skin = SkinManager::defaultManager();
    return {skin.fonts().generalCellSubtitle(), skin.colors().loginColors().textfiledsPlaceHolder()};
}

// Labels draw with WindowText and line edits with Text, so both are set. Starting from the
// widget's own palette keeps its other roles, such as the placeholder colour that
// editStyleGatewayField has just set.
void editApplyTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void editApplyFont(QWidget *widget, const std::optional<QFont> &font)
{
    if (font)
        widget->setFont(*font);
}

void editStyleSeparator(QWidget *view)
{
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

QString editTextOf(const kit::TextField *field)
{
    return field ? field->text() : QString();
}

// done learns from the title alone whether an entry is new: "Add Server" counts, "Edit Server" and
// "add server" do not. Rewording or translating the title can change which delegate call is made.
bool editIsAddTitle(const QString &title)
{
    return title.contains(QStringLiteral("Add"), Qt::CaseSensitive);
}

// Touches pass the view by, and it takes no focus; it keeps its look.
void editLockTouches(QWidget *view)
{
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setFocusPolicy(Qt::NoFocus);
    view->clearFocus();
}

// Two absent addresses are the same; an absent one and a present one are not.
bool editSameAddress(const std::optional<QString> &editUrl, const QString &skinUrl)
{
    if (!editUrl)
        return skinUrl.isNull();
    // Absent means a null string here, not an empty one. QString compares a null and an empty
    // string as equal, so without the null test an empty editUrl would match an absent skinUrl.
    return !skinUrl.isNull() && *editUrl == skinUrl;
}

} // namespace

ServerEditViewController::ServerEditViewController() : m_placeholderAttributes(editMakePlaceholderAttributes())
{
}

ServerEditViewController::~ServerEditViewController() = default;

// ---- Outlets ----

void ServerEditViewController::setQrButton(QPushButton *button)
{
    m_qrButton = button;
    if (!button)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    const QColor selected = skin.colors().cellSelectedColor();
    editApplyFont(button, skin.fonts().generalCellSubtitle());
    QColor dimmed = selected;
    dimmed.setAlphaF(0.35);
    // HexArgb keeps the alpha that plain name() drops, so the button looks faded once viewDidLoad
    // disables it. arg() with both colours fills every %1 and %2 in one pass.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1; border-radius: 3px; }"
                                         "QPushButton:disabled { color: %2; border-color: %2; }")
                              .arg(selected.name(), dimmed.name(QColor::HexArgb)));
}

void ServerEditViewController::setQrButtonHeight(kit::Ref<kit::LayoutConstraint> constraint)
{
    m_qrButtonHeight = std::move(constraint);
    // Without a camera the button has no height, and clipped to its bounds nothing of it shows.
    if (m_qrButtonHeight && !PickerBaseViewController::isCameraAvailable())
        m_qrButtonHeight->setConstant(0);
}

void ServerEditViewController::setServerLabel(QLabel *label)
{
    m_serverLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    editApplyFont(label, skin.fonts().generalCellTitle());
    editApplyTextColor(label, skin.colors().generalTextColor());
}

void ServerEditViewController::setServerUrl(QLabel *label)
{
    m_serverUrl = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    editApplyFont(label, skin.fonts().generalCellTitle());
    editApplyTextColor(label, skin.colors().generalTextColor());
}

namespace {

void editStyleGrowingView(kit::GrowingTextView *view, const QString &placeholder, kit::TextViewDelegate *delegate)
{
    SkinManager &skin = SkinManager::defaultManager();
    view->setPlaceholder(placeholder);
    view->setPlaceholderColor(skin.colors().loginColors().textfiledsPlaceHolder());
    editApplyFont(view, skin.fonts().generalCellSubtitle());
    view->setTextColor(skin.colors().generalTextColor());
    view->setMaxHeight(ServerEditViewController::GrowingFieldMaxHeight);
    view->setDelegate(delegate);
}

} // namespace

void ServerEditViewController::setNameTextField(kit::GrowingTextView *view)
{
    m_nameTextField = view;
    if (view)
        editStyleGrowingView(view, LabelPlaceholder, this);
}

void ServerEditViewController::setUrlTextField(kit::GrowingTextView *view)
{
    m_urlTextField = view;
    if (view)
        editStyleGrowingView(view, UrlPlaceholder, this);
}

namespace {

void editStyleGatewayField(kit::TextField *field, const QString &placeholder, const ServerEditViewController::PlaceholderAttributes &attributes,
                       ServerEditViewController *form)
{
    field->setDelegate(form);
    field->setPlaceholderText(placeholder);
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, attributes.foregroundColor);
    field->setPalette(palette);
    SkinManager &skin = SkinManager::defaultManager();
    editApplyFont(field, skin.fonts().generalCellSubtitle());
    editApplyTextColor(field, skin.colors().generalTextColor());
    // Return goes through the form, once per connection of the field.
    const QPointer<kit::TextField> guard(field);
    // form is a bare pointer, used only while weak says the form lives. weak is empty unless a
    // shared_ptr holds the form when this runs, and Return would then do nothing.
    const std::weak_ptr<kit::ViewController> weak = form->weak_from_this();
    // Removes every handler of this signal on the field, including any connected elsewhere, so
    // passing the same field to a setter twice does not handle one Return twice.
    QObject::disconnect(field, &QLineEdit::returnPressed, nullptr, nullptr);
    QObject::connect(field, &QLineEdit::returnPressed, field, [guard, form, weak] {
        if (guard && !weak.expired())
            form->textFieldShouldReturn(guard);
    });
}

} // namespace

void ServerEditViewController::setClientIDTextField(kit::TextField *field)
{
    m_clientIDTextField = field;
    if (field)
        editStyleGatewayField(field, ClientIDPlaceholder, m_placeholderAttributes, this);
}

void ServerEditViewController::setClientSecretTextField(kit::TextField *field)
{
    m_clientSecretTextField = field;
    if (!field)
        return;
    editStyleGatewayField(field, ClientSecretPlaceholder, m_placeholderAttributes, this);
    // A client secret is a password: masked from the start, whatever fills it.
    field->setEchoMode(QLineEdit::Password);
}

void ServerEditViewController::setEnvTextField(kit::TextField *field)
{
    m_envTextField = field;
    if (field)
        editStyleGatewayField(field, EnvironmentPlaceholder, m_placeholderAttributes, this);
}

void ServerEditViewController::setVerTextField(kit::TextField *field)
{
    m_verTextField = field;
    if (field)
        editStyleGatewayField(field, VersionPlaceholder, m_placeholderAttributes, this);
}

void ServerEditViewController::setSep3(QWidget *view)
{
    m_sep3 = view;
    editStyleSeparator(view);
}

void ServerEditViewController::setSep4(QWidget *view)
{
    m_sep4 = view;
    editStyleSeparator(view);
}

void ServerEditViewController::setSep5(QWidget *view)
{
    m_sep5 = view;
    editStyleSeparator(view);
}

void ServerEditViewController::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    editStyleSeparator(view);
}

void ServerEditViewController::setSeparatorView2(QWidget *view)
{
    m_separatorView2 = view;
    editStyleSeparator(view);
}

void ServerEditViewController::setSeparatorView3(QWidget *view)
{
    m_separatorView3 = view;
    editStyleSeparator(view);
}

// ---- Set-up ----

bool ServerEditViewController::isBuiltInGateway() const
{
    if (!m_isGatewayServer || !m_editUrl || m_editUrl->isEmpty())
        return false;
    const QString builtIn = SkinManager::defaultManager().urls().gatewayDefaultUrl();
    return !builtIn.isNull() && *m_editUrl == builtIn;
}

void ServerEditViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    SkinUrls &urls = SkinManager::defaultManager().urls();

    // Hiding the section alone would leave a gap of its height, so its constraint goes to 0 too.
    // Fields that showAdditionals shows later stay invisible inside the hidden parent.
    if (urls.gatewayMethod().toLower() != QStringLiteral("tag")) {
        m_environmentView->hide();
        m_environmentViewHeight->setConstant(0);
    }

    if (m_editUrl) {
        m_urlTextField->setText(*m_editUrl);
        const auto label = m_namesDict.constFind(*m_editUrl);
        // An address without a label leaves the name empty. The entry's own label comes off the
        // list so that done accepts it unchanged; removeOne takes off one occurrence, so with A,
        // A, B the label A of another entry stays taken.
        if (label != m_namesDict.cend()) {
            m_nameTextField->setText(*label);
            m_disAllowedNames.removeOne(*label);
        }
        m_disAllowedUrls.removeOne(*m_editUrl);
    }

    if (m_isGatewayServer && urls.useGatway() && urls.isGatwayEnv()) {
        // Comes before the stored values: for a new entry it fills in the defaults, while for an
        // edited one it only shows the fields.
        showAdditionals();
        if (m_editUrl && !m_editUrl->isEmpty()) {
            const QString &address = *m_editUrl;
            m_envTop->setConstant(8);
            m_envTextField->setText(ZLCredentialHelper::tagEnvironmentValueForUrl(address));
            m_verTextField->setText(ZLCredentialHelper::tagVersionValueForUrl(address));
            m_clientIDTextField->setText(ZLCredentialHelper::tagCIDValueForUrl(address));
            m_clientSecretTextField->setText(ZLCredentialHelper::tagCSValueForUrl(address));
            if (isBuiltInGateway()) {
                // Replaces any label found in the names and frees this one too, or done could
                // refuse a name the user cannot change.
                m_nameTextField->setText(DefaultLabel);
                m_disAllowedNames.removeOne(DefaultLabel);
                editLockTouches(m_nameTextField);
            }
        }
    } else {
        hideAdditionals();
    }
    // The built-in authentication server keeps its address in every edit: the server list
    // could not show another one at its next opening.
    if (isBuiltInGateway()) {
        // This also applies when the gateway fields are hidden, since it stands outside that
        // branch. The QR button is locked too because a scanned code writes the address field;
        // disabling it also stops the keyboard and shows the dimmed style.
        editLockTouches(m_urlTextField);
        editLockTouches(m_qrButton);
        m_qrButton->setEnabled(false);
    }

    m_firstFocusPending = !editSameAddress(m_editUrl, urls.gatewayDefaultUrl());
    if (m_firstFocusPending)
        kit::keyboard::becomeFirstResponder(m_nameTextField);
}

// The exchange comes first in the condition, so the flag is cleared whatever the other tests give,
// and a later appearance leaves the focus where it is.
void ServerEditViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    // A widget takes the focus only once it is on screen, which it is not yet at view load.
    if (std::exchange(m_firstFocusPending, false) && m_nameTextField && !m_nameTextField->hasFocus())
        kit::keyboard::becomeFirstResponder(m_nameTextField);
}

void ServerEditViewController::showAdditionals()
{
    for (QWidget *view : {static_cast<QWidget *>(m_envTextField), static_cast<QWidget *>(m_verTextField), m_separatorView3.data(),
                          static_cast<QWidget *>(m_clientIDTextField), static_cast<QWidget *>(m_clientSecretTextField),
                          m_sep3.data(), m_sep4.data(), m_sep5.data()})
        view->show();
    // The defaults are for new entries only. An edited one gets its stored values from
    // viewDidLoad, and a value missing there has to stay empty.
    if (m_editUrl)
        return;
    const std::optional<ZLMDMManager::DefaultConfigs> defaults = ZLMDMManager::defaultManager().defaultConfigs();
    if (!defaults)
        return;
    const auto fillEmpty = [](kit::TextField *field, const std::optional<QString> &value) {
        if (value && field->text().isEmpty())
            field->setText(*value);
    };
    fillEmpty(m_verTextField, defaults->ver);
    fillEmpty(m_envTextField, defaults->env);
    fillEmpty(m_clientIDTextField, defaults->clientID);
    fillEmpty(m_clientSecretTextField, defaults->clientSec);
}

void ServerEditViewController::hideAdditionals()
{
    for (QWidget *view : {static_cast<QWidget *>(m_envTextField), static_cast<QWidget *>(m_verTextField), m_separatorView3.data(),
                          static_cast<QWidget *>(m_clientIDTextField), static_cast<QWidget *>(m_clientSecretTextField),
                          m_sep3.data(), m_sep4.data(), m_sep5.data()})
        view->hide();
}

// ---- Saving ----

bool ServerEditViewController::isSecureAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QStringLiteral("https"))
        return true;
    if (scheme != QStringLiteral("http"))
        return false;
    // The host comes without the port. The name must be exactly localhost, in upper or lower case;
    // another name fails even if it resolves to this machine.
    const QString host = parsed.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    return editIsLoopbackAddress(host);
}

// Each failed check returns with nothing stored, and the order decides which message is shown when
// several apply. On success the form does not dismiss itself.
void ServerEditViewController::done(const kit::Ref<kit::BarButtonItem> &)
{
    kit::keyboard::endEditing(view());
    const QString label = m_nameTextField ? m_nameTextField->text() : QString();
    const QString url = m_urlTextField ? m_urlTextField->text() : QString();
    if (label.isEmpty()) {
        notifyUser(NoLabelMessage);
        return;
    }
    if (url.isEmpty()) {
        notifyUser(NoUrlMessage);
        return;
    }
    const QString invalid = QLatin1Char('"') + url + QLatin1Char('"') + InvalidUrlSuffix;
    if (!ZLFormats::isValidUrl(url)) {
        notifyUser(invalid);
        return;
    }
    // Passwords and tokens go to this address: only https, or http to this machine (the sample
    // publisher), may carry them.
    if (!isSecureAddress(url)) {
        notifyUser(invalid + QLatin1Char('\n') + HttpsRequiredLine);
        return;
    }
    // Exact, case-sensitive matches. viewDidLoad has already taken the edited entry's own name and
    // address off these lists.
    if (m_disAllowedNames.contains(label)) {
        notifyUser(label + LabelExistsSuffix);
        return;
    }
    if (m_disAllowedUrls.contains(url)) {
        notifyUser(url + UrlExistsSuffix);
        return;
    }

    const bool adds = editIsAddTitle(title());
    const QString envValue = editTextOf(m_envTextField);
    // With the delegate gone its call is skipped, but a gateway's credentials are still stored
    // below. They are written after the call, so a delegate that reads them for url during it gets
    // the earlier ones.
    if (auto delegate = m_delegate.lock()) {
        // The edit calls also pass m_editUrl: the address itself may have been changed, and url
        // would then no longer identify the entry.
        if (m_isGatewayServer) {
            if (adds)
                delegate->serverEditViewControllerDidSelectNewGatewayUrl(this, label, url, envValue);
            else
                delegate->serverEditViewControllerDidEditGatewayUrl(this, label, url, envValue, m_editUrl);
        } else {
            if (adds)
                delegate->serverEditViewControllerDidSelectNewUrl(this, label, url);
            else
                delegate->serverEditViewControllerDidEditUrl(this, label, url, m_editUrl);
        }
    }
    if (!m_isGatewayServer)
        return;
    const QString clientID = editTextOf(m_clientIDTextField);
    const QString clientSecret = editTextOf(m_clientSecretTextField);
    // An ID is never kept without its secret, nor a secret without its ID.
    if (!clientID.isEmpty() && !clientSecret.isEmpty()) {
        // Stored under the address as now typed, where viewDidLoad looks them up for a later edit.
        // Clearing one of the two fields removes both values.
        ZLCredentialHelper::addTagCID(clientID, url);
        ZLCredentialHelper::addTagCS(clientSecret, url);
    } else {
        ZLCredentialHelper::removeTagCIDForUrl(url);
        ZLCredentialHelper::removeTagCSForUrl(url);
    }
    // The version stands alone: it is kept or removed whatever happens to the ID and secret.
    const QString version = editTextOf(m_verTextField);
    if (!version.isEmpty())
        ZLCredentialHelper::addTagVersion(version, url);
    else
        ZLCredentialHelper::removeTagVersionForUrl(url);
}

// Stores nothing and does not call the delegate.
void ServerEditViewController::cancel(const kit::Ref<kit::BarButtonItem> &)
{
    kit::keyboard::endEditing(view());
    dismiss(true);
}

void ServerEditViewController::notifyUser(const QString &message)
{
    presentServerScreenAlertLater(weak_from_this(), message);
}

void ServerEditViewController::presentAlert(const QString &message)
{
    // Presents at once, unlike notifyUser: the camera refusal already runs on a later turn, and a
    // scan's message waits for the picker to close.
    present(serverScreenAlert(message), true);
}

// ---- Text entry ----

bool ServerEditViewController::textViewShouldChangeTextInRange(kit::TextView *textView, kit::TextRange, const QString &replacement)
{
    // Only a replacement that is exactly one newline counts as Return; pasted text with a newline
    // among other characters goes in.
    if (replacement != QStringLiteral("\n"))
        return true;
    if (textView == m_nameTextField) {
        kit::keyboard::becomeFirstResponder(m_urlTextField);
    } else if (textView == m_urlTextField) {
        // The field shows only while its section does: a skin whose gateway takes no routing
        // collapses the section around a field that is itself not hidden.
        if (m_envTextField && m_envTextField->isVisibleTo(view()))
            kit::keyboard::becomeFirstResponder(m_envTextField);
        else
            kit::keyboard::resignFirstResponder(m_urlTextField);
    }
    return false;
}

// Return walks through env, ver, client ID and client secret, then gives up the focus. The
// returnPressed handler set in editStyleGatewayField makes this call and ignores the result.
bool ServerEditViewController::textFieldShouldReturn(kit::TextField *field)
{
    if (field == m_envTextField)
        kit::keyboard::becomeFirstResponder(m_verTextField);
    else if (field == m_verTextField)
        kit::keyboard::becomeFirstResponder(m_clientIDTextField);
    else if (field == m_clientIDTextField)
        kit::keyboard::becomeFirstResponder(m_clientSecretTextField);
    else if (field)
        kit::keyboard::resignFirstResponder(field);
    return true;
}
