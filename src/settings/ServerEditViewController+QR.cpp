// Configuring the server edit form from a QR code: camera access, the QR picker, and the server
// configuration the scanned text carries.

#include "settings/ServerEditViewController.h"

// The picker's header holds guarded pointers to these two.
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "pickers/QRPickerViewController.h"

#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "Model/ZLService.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/GrowingTextView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/privacy/Privacy.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaType>

#include <cstdio>

namespace {

ServerEditViewController::QRPickerFactory &editQrPickerFactory()
{
    static ServerEditViewController::QRPickerFactory factory;
    return factory;
}

kit::Ref<kit::NavigationController> editMakeQRPicker()
{
    if (const auto &factory = editQrPickerFactory())
        return factory();
    return QRPickerViewController::createFormNib();
}

std::optional<QString> editTextMember(const QVariantMap &object, const QString &key)
{
    const QVariant value = object.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QVariantMap> editObjectMember(const QVariantMap &object, const QString &key)
{
    const QVariant value = object.value(key);
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

// A Boolean, or the numbers 1 and 0; anything else counts as absent.
std::optional<bool> editFlagMember(const QVariantMap &object, const QString &key)
{
    const QVariant value = object.value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (number == 1)
            return true;
        if (number == 0)
            return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Each element names its field (or keeps the key before it) and its mask flag (or keeps the one
// before it); its text is its own, so an element without one empties its field rather than
// copying the text meant for another field, a client ID into the secret for one.
void editReadCustomFields(const QVariantMap &server, std::vector<ServerEditViewController::Field> &fields)
{
    const QVariant value = server.value(QStringLiteral("customFields"));
    if (value.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList elements = value.toList();
    for (const QVariant &element : elements)
        if (element.typeId() != QMetaType::QVariantMap)
            return;
    ServerEditViewController::Field record;
    for (const QVariant &element : elements) {
        const QVariantMap item = element.toMap();
        if (const auto key = editTextMember(item, QStringLiteral("fieldKey")))
            record.fieldKey = key;
        record.fieldValue = editTextMember(item, QStringLiteral("fieldValue"));
        if (const auto secured = editFlagMember(item, QStringLiteral("securedField")))
            record.isSecured = secured;
        fields.push_back(record);
    }
}

// The picker's text comes from a scan only: a configuration is never typed in.
void editConfigureQRPicker(PickerBaseViewController &picker)
{
    if (auto *qr = dynamic_cast<QRPickerViewController *>(&picker))
        qr->setManualInputEnabled(false);
}

} // namespace

void ServerEditViewController::setQRPickerFactory(QRPickerFactory factory)
{
    editQrPickerFactory() = std::move(factory);
}

void ServerEditViewController::openQRScreen()
{
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ZLService::authorizeMediaType(platform::privacy::MediaTypeVideo, [weak](bool granted) {
        if (weak.expired())
            return;
        // Also an answer known at once goes on from the main queue, a turn later.
        platform::dispatch::Queue::main()->async([weak, granted] {
            const auto self = std::static_pointer_cast<ServerEditViewController>(weak.lock());
            if (!self)
                return;
            if (!granted) {
                self->presentAlert(NoCameraMessage);
                return;
            }
            const kit::Ref<kit::NavigationController> navigation = editMakeQRPicker();
            if (!navigation)
                return;
            kit::keyboard::endEditing(self->view());
            navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
            navigation->setPreferredContentSize(self->preferredContentSize());
            auto *picker = navigation->viewControllers().empty()
                               ? nullptr
                               : dynamic_cast<PickerBaseViewController *>(navigation->viewControllers().front().get());
            if (picker) {
                picker->setDelegate(static_cast<PickerBaseViewControllerDelegate *>(self.get()));
                editConfigureQRPicker(*picker);
            }
            self->present(navigation, true);
        });
    });
}

void ServerEditViewController::pickerViewControllerDidSelectText(PickerBaseViewController *picker, const QString &text,
                                                                 const PickerCallbackObject &)
{
    // An alert waits for the picker to have gone: nothing is presented over a closing screen.
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    QString message;
    const auto closePicker = [&] {
        const auto report = [weak, message] {
            if (message.isEmpty())
                return;
            if (const auto self = std::static_pointer_cast<ServerEditViewController>(weak.lock()))
                self->presentAlert(message);
        };
        if (picker)
            picker->dismiss(true, report);
        else
            report();
    };
    if (text.isEmpty()) {
        closePicker();
        return;
    }
    const std::optional<QVariantMap> configuration = convertQRStringToDictionary(text);
    if (!configuration) {
        message = BadConfigurationMessage;
        closePicker();
        return;
    }
    const ScannedConfiguration scanned = readConfiguration(*configuration);
    // A code without this kind's address is no configuration for this entry: what was typed stays.
    const std::optional<QString> &address = m_isGatewayServer ? scanned.authUrl : scanned.distUrl;
    if (!address || address->isEmpty()) {
        message = BadConfigurationMessage;
        closePicker();
        return;
    }
    m_urlTextField->setText(*address);
    if (m_isGatewayServer) {
        SkinUrls &urls = SkinManager::defaultManager().urls();
        for (const Field &record : scanned.fields) {
            if (record.fieldKey == QStringLiteral("client_id"))
                fill(m_clientIDTextField, record, true);
            else if (record.fieldKey == QStringLiteral("client_secret"))
                fill(m_clientSecretTextField, record, false);
            if (urls.gatewayMethod().toLower() == QStringLiteral("tag")) {
                if (record.fieldKey == QStringLiteral("gws-environment"))
                    fill(m_envTextField, record, true);
                else if (record.fieldKey == QStringLiteral("gws-version"))
                    fill(m_verTextField, record, true);
            }
        }
    }
    closePicker();
}

// A code may mask a field; the client secret is never shown in the clear.
void ServerEditViewController::fill(kit::TextField *field, const Field &record, bool mayUnmask)
{
    if (!field)
        return;
    field->setText(record.fieldValue.value_or(QString()));
    if (!record.isSecured)
        return;
    if (*record.isSecured)
        field->setEchoMode(QLineEdit::Password);
    else if (mayUnmask)
        field->setEchoMode(QLineEdit::Normal);
}

ServerEditViewController::ScannedConfiguration ServerEditViewController::readConfiguration(const QVariantMap &configuration)
{
    ScannedConfiguration scanned;
    const std::optional<QVariantMap> environment = editObjectMember(configuration, QStringLiteral("environment"));
    if (!environment)
        return scanned;
    if (const auto auth = editObjectMember(*environment, QStringLiteral("authServer"))) {
        scanned.authUrl = editTextMember(*auth, QStringLiteral("url"));
        editReadCustomFields(*auth, scanned.fields);
    }
    if (const auto dist = editObjectMember(*environment, QStringLiteral("distServer"))) {
        scanned.distUrl = editTextMember(*dist, QStringLiteral("url"));
        editReadCustomFields(*dist, scanned.fields);
    }
    return scanned;
}

std::optional<QVariantMap> ServerEditViewController::convertQRStringToDictionary(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        // The parser's words only: a scanned code may hold a client secret.
        std::fprintf(stdout, "QR server configuration is no JSON: %s at offset %d\n", qPrintable(error.errorString()), int(error.offset));
        std::fflush(stdout);
        return std::nullopt;
    }
    if (!document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}
