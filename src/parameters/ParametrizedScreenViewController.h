#pragma once

#include "parameters/DataCellModel.h"
#include "parameters/ParameterTable.h"
#include "pickers/CollectionPickerViewController.h"
#include "pickers/GalleryImagePickerViewController.h"
#include "pickers/PickerBaseViewController.h"
#include "pickers/SignatureViewController.h"
#include "templates/base/ParametrizedScreenInput.h"

#include "platform/foundation/Error.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class ZLActivityIndicatorViewController;
class ZLDataEntryHeaderView;
class ZLMainDelegate;
class ZLReport;
class ZLReportParameter;
class ZLReportParameterizedParameter;

// The screen on which the user fills a parameterized report's visible parameters: one table
// section per parameter, their defaults and carried-over values, the lists that follow the
// values they depend on, the checks of submit and the parameterized report request it sends and
// answers itself.
class ParametrizedScreenViewController : public kit::ViewController,
                                         public ParameterTableSource,
                                         public DataCellModelDelegate,
                                         public ParametrizedScreenInput,
                                         public PickerBaseViewControllerDelegate,
                                         public SignatureViewControllerDelegate,
                                         public GalleryImagePickerViewControllerDelegate,
                                         public CollectionPickerViewControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    // The board the report screen reaches the scene under.
    static inline const QString ParametersStoryboardName = QStringLiteral("Parameters");
    static inline const QString Identifier = QStringLiteral("ParametrizedScreenViewController");
    static inline const QString ListCellIdentifier = QStringLiteral("listCell");
    static inline const QString PlaceHolderCellIdentifier = QStringLiteral("placeHolderCell");
    static inline const QString HeaderIdentifier = QStringLiteral("headerCell");
    static inline const QString MandatoryTitle = QStringLiteral("Mandatory Field is Missing.");
    static inline const QString AtLeastOneMessage = QStringLiteral("At least one of the parameters must be filled.");
    static inline const QString OfflineMessage = QStringLiteral("The Internet connection appears to be offline.");
    static inline const QString ErrorReceivingData = QStringLiteral("Error receiving data.");
    static inline const QString NoDataMessage = QStringLiteral(
        "This report has no data.\nProbably you don't have permission to see them.\nPlease contact your administrator.");
    static inline const QString NoTabsMessage = QStringLiteral(
        "This report has no tabs.\nProbably you don't have permission to see them.\nPlease contact your administrator.");
    static inline const QString AuthenticationFailed = QStringLiteral("Authentication failed.");
    static inline const QString NoLocationAccess =
        QStringLiteral("Zenlark does not have access to your location.\nYou can enable access in Privacy Settings.");
    static inline const QString NoLocation = QStringLiteral("Your location is not available.\nPlease try again later.");

    // The scene's screen, registered for the list-activity notification.
    static kit::Ref<ParametrizedScreenViewController> createFromStoryboard();

    ParametrizedScreenViewController();
    ~ParametrizedScreenViewController() override;

    // --- Properties (set before the screen is shown) ---
    QString ReportID() const { return m_reportID; }
    void setReportID(const QString &reportID) override { m_reportID = reportID; }
    platform::store::Ref<ZLReport> report() const { return m_report; }
    const QList<platform::store::Ref<ZLReportParameter>> &parameters() const { return m_parameters; }
    std::vector<kit::Ref<DataCellModel>> &displayViewModels() { return m_displayViewModels; }
    bool clearParametersValues() const { return m_clearParametersValues; }
    void setClearParametersValues(bool clear) override { m_clearParametersValues = clear; }
    const QVariantMap &preFilledParameters() const { return m_preFilledParameters; }
    void setPreFilledParameters(const QVariantMap &prefilled) override { m_preFilledParameters = prefilled; }
    ZLMainDelegate *mainDelegate() const;
    void setMainDelegate(const std::shared_ptr<ZLMainDelegate> &delegate) { m_mainDelegate = delegate; }
    void setSubmitCompletion(std::function<void()> completion) override { m_submitCompletion = std::move(completion); }
    bool isNavBack() const { return m_isNavBack; }
    void setIsNavBack(bool isNavBack) override { m_isNavBack = isNavBack; }
    bool isOnTemplate() const { return m_isOnTemplate; }
    void setIsOnTemplate(bool isOnTemplate) override { m_isOnTemplate = isOnTemplate; }
    kit::Ref<ZLActivityIndicatorViewController> indicationViewController();
    const QList<platform::store::Ref<ZLReportParameter>> &notYetPrefilledParameters() const { return m_notYetPrefilledParameters; }
    bool isFirstLoad() const { return m_isFirstLoad; }
    // Whether the request succeeded: the values it was sent with then outlive the screen.
    bool didSubmit() const { return m_didSubmit; }

    // The scene's outlets.
    kit::TableView *tableView() const { return m_tableView; }
    void setTableView(kit::TableView *table) { m_tableView = table; }

    // --- Life cycle ---
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // At every appearance the crash reporter is told the screen's name; the rest runs the first
    // time only.
    void viewDidAppear(bool animated) override;

    static inline const QString ScreenName = QStringLiteral("ParametrizedScreenViewController");

    // --- Table ---
    kit::Ref<DataCellModel> dataCellModelForIndex(unsigned index) const;
    void updateParameterValuesChangedForIndex(unsigned index);
    void reloadTableSection(int section);
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void dataCellModel(DataCellModel *model, const platform::store::Ref<ZLParameter> &didChangeWithParameter) override;
    bool disablesAutomaticKeyboardDismissal() const { return false; }

    // --- Pickers ---
    // Opens the parameter's picker anchored at the tapped row; nothing for a kind without one.
    void presentPickerForParameter(const platform::store::Ref<ZLReportParameter> &parameter, QWidget *fromOriginView);
    // Dismisses a presented picker (or its container); the transitioning delegate goes after.
    void dismissPickersViewController(kit::ViewController *picker, std::function<void()> then = {});
    // The tile picker of a list parameter, its default filled first, in a form sheet on the next
    // turn of the main queue. No row of the screen opens it.
    void presentCollectionPicker(const platform::store::Ref<ZLReportParameter> &parameter);
    void pickerViewControllerDidSelectText(PickerBaseViewController *picker, const QString &text,
                                           const PickerCallbackObject &callbackObject) override;
    void pickerViewControllerDidSelectDate(PickerBaseViewController *picker, const QDateTime &date,
                                           const PickerCallbackObject &callbackObject) override;
    void pickerViewControllerDidSelectTime(PickerBaseViewController *picker, const QDateTime &time,
                                           const PickerCallbackObject &callbackObject) override;
    void pickerViewControllerDidSelectResultArray(PickerBaseViewController *picker, const QList<qint64> &positions,
                                                  const PickerCallbackObject &callbackObject) override;
    void pickerViewControllerDidSelectResultArrayWithDataItem(PickerBaseViewController *picker, const QList<qint64> &positions,
                                                              const platform::store::Ref<ZLDataItem> &dataItem,
                                                              const PickerCallbackObject &callbackObject) override;
    void signatureControllerDidCancel(SignatureViewController *controller) override;
    void signatureControllerDidMadeSignatureImage(SignatureViewController *controller, const QImage &image, unsigned index) override;
    void galleryPickerDidCancel(GalleryImagePickerViewController *picker) override;
    void galleryPicker(GalleryImagePickerViewController *picker, const QList<QImage> &didselect,
                       const platform::store::Ref<ZLParameter> &forParameter) override;
    void collectionPickerDidCancel(CollectionPickerViewController *picker) override;
    void collectionPicker(CollectionPickerViewController *picker, const QList<qsizetype> &didselect,
                          const platform::store::Ref<ZLParameter> &forParameter) override;

    // --- Defaults and carried-over values ---
    void fillDefaultsValuesForAllParameters();
    void fillDefaultValueForParameter(const platform::store::Ref<ZLReportParameter> &parameter);
    void applySourcePrefill();
    void fillValue(const QString &value, const platform::store::Ref<ZLReportParameter> &ForParameter);
    void fillValueForParameterizedParameter(const QString &value, const platform::store::Ref<ZLReportParameterizedParameter> &parameter);
    void clearSelectedValuesForParameter(const platform::store::Ref<ZLReportParameter> &parameter);

    // --- Dependents and their lists ---
    void fillParametersforSourceParameter(const platform::store::Ref<ZLReportParameter> &parameter);
    bool isAllFilledForParameter(const platform::store::Ref<ZLReportParameterizedParameter> &parameter) const;
    bool hasParameterforSourceParameter(const platform::store::Ref<ZLReportParameter> &parameter) const;
    // Nothing when a Salesforce credential of the report has no stored token.
    std::optional<QJsonObject> requestDictForParameter(const platform::store::Ref<ZLReportParameterizedParameter> &parameter) const;
    void requestDataItemForParameterizedParameter(const platform::store::Ref<ZLReportParameterizedParameter> &parameter);
    // The generation of a parameter's newest list request; answers of older ones are dropped.
    quint64 listGeneration(const QString &parameterID) const { return m_listGenerations.value(parameterID); }

    // --- Submit and checks ---
    void submitButtonPressed();
    void cancelButtonPressed();
    QString mandatoryMissingText() const;
    QList<int> mandatoryMissingIndexes() const;
    bool missingAtLeasteOne() const;
    void updateOperations(const QVariantMap &userInfo);
    void updateSubmitForLists();
    void markMissingParameters();

    // --- The report request ---
    void sendReportRequest();
    void showSalesForcePopupWithCompletion(std::function<void(bool)> completion);

    // The seams a test or the app may replace: the Salesforce sign-in and renewal.
    using RenewalHandler = std::function<void(std::function<void(int result, const QString &message)>)>;
    void setRevalidateToken(RenewalHandler handler) { m_revalidateToken = std::move(handler); }
    using SignInHandler = std::function<void(std::function<void(bool)>)>;
    void setSalesforceSignIn(SignInHandler handler) { m_salesforceSignIn = std::move(handler); }
    // Who makes the sign-in pop-up (the Salesforce module unless replaced); it answers with the
    // sign-in's status (1 signed in, 2 failed, 3 cancelled).
    using SignInPopUpMaker = std::function<QWidget *(std::function<void(int status)> completion)>;
    void setSignInPopUpMaker(SignInPopUpMaker maker) { m_signInPopUpMaker = std::move(maker); }
    // Who answers a list request (the publisher unless replaced); the answer is handed back on the
    // main thread.
    using ListReplyHandler = std::function<void(const std::optional<QJsonObject> &reply, const platform::Error &error)>;
    using ListRequester = std::function<void(const QJsonObject &body, ListReplyHandler answer)>;
    void setListRequester(ListRequester requester) { m_listRequester = std::move(requester); }

    static bool isFilled(const platform::store::Ref<ZLReportParameter> &parameter);
    // Whether a list reply is still being written to the store.
    bool listsBeingStored() const { return m_table.listImports() > 0; }

protected:
    ZLParameter *tableParameter(int section) const override;
    kit::Ref<DataCellModel> tableModel(int section) const override { return dataCellModelForIndex(unsigned(section)); }
    int tableParameterCount() const override { return int(m_parameters.size()); }
    int tableModelCount() const override { return int(m_displayViewModels.size()); }

private:
    std::weak_ptr<ParametrizedScreenViewController> weakSelf();
    int sectionOfParameter(const ZLReportParameter *parameter) const;
    void refreshDependents(const platform::store::Ref<ZLReportParameter> &parameter, QSet<const ZLReportParameter *> &visited);
    void alert(const QString &title, const QString &message, std::function<void()> onOK = {});
    void dismissWaitScreen(std::function<void()> then);
    void handleReportReply(const std::optional<QJsonObject> &reply, const platform::Error &error, const QVariantList &sent,
                           const QString &sentReportID, int renewals);
    void importReport(const QJsonObject &reply, const QVariantList &sent, const QString &sentReportID);
    void renewForReport(int renewals);
    void sendReportRequestAttempt(int renewals);
    void handleListReply(const platform::store::Ref<ZLReportParameterizedParameter> &parameter, quint64 generation,
                         const std::optional<QJsonObject> &reply, const platform::Error &error, int renewals);
    void requestList(const platform::store::Ref<ZLReportParameterizedParameter> &parameter, int renewals);
    void listFailed(const platform::store::Ref<ZLReportParameterizedParameter> &parameter);
    void openPickerForRow(const platform::store::Ref<ZLReportParameter> &parameter, int section, QWidget *row);
    void presentSignatureScreen(int section);
    // The photo gallery over the parameter's photos, as a form sheet.
    void presentGalleryPicker(const platform::store::Ref<ZLReportParameter> &parameter);
    // The picker's result for a report parameter, stored once the picker has gone.
    void applyPickerResult(PickerBaseViewController *picker, const PickerCallbackObject &callbackObject,
                           std::function<void(const platform::store::Ref<ZLReportParameter> &)> store, bool submitsScan = false);
    void replacePhotos(const platform::store::Ref<ZLParameter> &parameter, const QList<QImage> &images);
    QJsonArray credentialsOrNothing(bool *missing) const;
    // Ends any typing in the screen's view (the keyboard goes), before the screen leaves.
    void endEditing();
    // The screen closes itself, the typing ended first.
    void dismissScreen();

    QString m_reportID;
    platform::store::Ref<ZLReport> m_report;
    QList<platform::store::Ref<ZLReportParameter>> m_parameters;
    std::vector<kit::Ref<DataCellModel>> m_displayViewModels;
    bool m_clearParametersValues = false;
    QVariantMap m_preFilledParameters;
    std::weak_ptr<ZLMainDelegate> m_mainDelegate;
    std::function<void()> m_submitCompletion;
    bool m_isNavBack = false;
    bool m_isOnTemplate = false;
    kit::Ref<ZLActivityIndicatorViewController> m_indicationViewController;
    bool m_isFirstLoad = true;
    bool m_didSubmit = false;
    QDateTime m_startBuildDate;
    QList<platform::store::Ref<ZLReportParameter>> m_notYetPrefilledParameters;
    QHash<QString, quint64> m_listGenerations;
    // An inline list's value texts, read once when the table asks for the section's rows rather
    // than once for every row it draws.
    QHash<int, QStringList> m_inlineValues;
    QPointer<kit::TableView> m_tableView;
    std::unique_ptr<QObject> m_observer;
    RenewalHandler m_revalidateToken;
    ListRequester m_listRequester;
    SignInHandler m_salesforceSignIn;
    SignInPopUpMaker m_signInPopUpMaker;
};
