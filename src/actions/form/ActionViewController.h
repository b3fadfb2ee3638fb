#pragma once

#include "parameters/DataCellModel.h"
#include "parameters/ParameterTable.h"
#include "pickers/CollectionPickerViewController.h"
#include "pickers/GalleryImagePickerViewController.h"
#include "pickers/PickerBaseViewController.h"
#include "pickers/SignatureViewController.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"

#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class ZLAction;
class ZLActionParameter;
class ZLActivityIndicatorViewController;
class ZLDataEntryHeaderView;
class ZLDIRow;
class ZLTableParameterItem;
class ZLTemplateDelegate;

namespace platform {
class Error;
}
namespace kit {
class BarButtonItem;
}

// The action form: one table section per visible parameter of an action, edited in place or
// through the parameter's picker, with the mandatory marks of the section headers. The same
// screen edits one item of a table parameter (`isDummyAction`).
class ActionViewController : public kit::ViewController,
                             public ParameterTableSource,
                             public DataCellModelDelegate,
                             public PickerBaseViewControllerDelegate,
                             public SignatureViewControllerDelegate,
                             public GalleryImagePickerViewControllerDelegate,
                             public CollectionPickerViewControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ActionViewController");
    static inline const QString ListCellIdentifier = QStringLiteral("listCell");
    static inline const QString PlaceHolderCellIdentifier = QStringLiteral("placeHolderCell");
    static inline const QString HeaderIdentifier = QStringLiteral("headerCell");
    // The name the usage reporting knows the form by, told at every appearance.
    static inline const QString ScreenName = QStringLiteral("ActionViewController");

    // The scene's form, registered for the parameter-list activity; none when the scene is not
    // registered.
    static kit::Ref<ActionViewController> createFromStoryboard();

    ActionViewController();
    ~ActionViewController() override;

    // --- Set by whoever opens the form ---
    const platform::store::Ref<ZLAction> &action() const { return m_action; }
    void setAction(const platform::store::Ref<ZLAction> &action);
    const platform::store::Ref<ZLDIRow> &row() const { return m_row; }
    void setRow(const platform::store::Ref<ZLDIRow> &row);
    ZLTemplateDelegate *templateDelegate() const;
    void setTemplateDelegate(const std::shared_ptr<ZLTemplateDelegate> &delegate);
    // A page's own report screen, followed through the screen's lifetime.
    void setTemplateDelegate(ZLTemplateDelegate *delegate);
    const std::function<void(bool)> &syncCompletionBlock() const { return m_syncCompletionBlock; }
    void setSyncCompletionBlock(std::function<void(bool)> block) { m_syncCompletionBlock = std::move(block); }
    bool isDummyAction() const { return m_isDummyAction; }
    void setIsDummyAction(bool dummy) { m_isDummyAction = dummy; }
    const QString &cancelText() const { return m_cancelText; }
    void setCancelText(const QString &text) { m_cancelText = text; }
    void setUpdateValuesBlock(std::function<void()> block) { m_updateValuesBlock = std::move(block); }
    void setCancelValuesBlock(std::function<void()> block) { m_cancelValuesBlock = std::move(block); }
    // The item editor's action is a temporary one, outside every template: its list requests
    // name the action the table parameter belongs to, and read that action's row columns.
    const platform::store::Ref<ZLAction> &owningAction() const { return m_owningAction; }
    void setOwningAction(const platform::store::Ref<ZLAction> &action) { m_owningAction = action; }

    // --- Kept by the form ---
    const QList<platform::store::Ref<ZLActionParameter>> &parameters() const { return m_parameters; }
    std::vector<kit::Ref<DataCellModel>> &displayViewModels() { return m_displayViewModels; }
    kit::Ref<ZLActivityIndicatorViewController> indicationViewController();
    bool needsExternalCredentials() const { return m_needsExternalCredentials; }
    bool isFirstLoad() const { return m_isFirstLoad; }
    QString submitTitle() const { return m_submitTitle; }
    QString cancelTitle() const { return m_cancelTitle; }

    // The scene's outlets.
    kit::TableView *tableView() const { return m_tableView; }
    void setTableView(kit::TableView *table) { m_tableView = table; }
    void setBarItems(const kit::Ref<kit::BarButtonItem> &cancel, const kit::Ref<kit::BarButtonItem> &submit);

    // --- Life cycle ---
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // Ends editing, closes the form, then runs `completion`.
    void dissmisSelfWithCompletion(std::function<void()> completion);
    bool disablesAutomaticKeyboardDismissal() const { return false; }

    // "operationsPost": the submit button waits while parameter lists load, from the request
    // until the list is stored.
    void updateOperations(const QVariantMap &userInfo);
    void updateSubmitForLists();

    // --- Table ---
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void dataCellModel(DataCellModel *model, const platform::store::Ref<ZLParameter> &didChangeWithParameter) override;

    // --- Values ---
    // Whether another parameter of the action takes `parameter` as its source.
    bool hasParameterforSourceParameter(const platform::store::Ref<ZLActionParameter> &parameter) const;
    // The parameters that follow `parameter` lose the values it chose for them.
    void fillParametersforSourceParameter(const platform::store::Ref<ZLActionParameter> &parameter);
    void clearSelectedValuesForParameter(const platform::store::Ref<ZLActionParameter> &parameter, bool clearParameterized);
    void fillDefaultsValuesForAllParameters();

    // Fills one parameter's starting value; a searchable parameterized list whose sources hold
    // values opens for a search even before it has data.
    void fillDefaultValueForParameter(const platform::store::Ref<ZLActionParameter> &parameter);
    bool isAllSourcesFilledForParameter(const platform::store::Ref<ZLActionParameter> &parameter) const;
    QVariantMap requestDictForParameter(const platform::store::Ref<ZLActionParameter> &parameter) const;
    // Asks the publisher for a parameterized list's rows. A newer request of the same list
    // makes the replies of older ones void.
    void requestDataItemForParameterizedParameter(const platform::store::Ref<ZLActionParameter> &parameter);
    // A list that could not be had: the alert (when given), and the parameter failed and off.
    void listFailed(const platform::store::Ref<ZLActionParameter> &parameter, int index, const std::optional<QString> &alert);
    void listImportStarted();
    void listImportEnded();
    // Whether a list reply is still being written to the store.
    bool listsBeingStored() const { return m_table.listImports() > 0; }

    // --- Table refresh ---
    kit::Ref<DataCellModel> dataCellModelForIndex(int index) const { return modelAt(index); }
    void updateParameterValuesChangedForIndex(int index);
    void reloadTableSection(int index);

    // --- Submission ---
    // The mandatory check: one "\n<name> is required." per missing value, in form order.
    QString mandatoryMissingText() const;
    // The sections to highlight for missing values, ascending.
    QList<int> mandatoryMissingIndexes() const;
    void submitButtonPressed();
    void cancelButtonPressed();
    // Item-editing mode: the values are in the item already, the form only closes.
    void updateTableParameter();
    // Sign-in, location, wait screen, token renewal, then the write-back.
    void submitAction();
    void cancelAction() { cancelButtonPressed(); }
    void sendActionWriteBackRequest();
    // The Salesforce sign-in page over the form (and over its wait screen when that is up).
    void showSalesForcePopupWithCompletion(std::function<void(bool)> completion);
    void refreshSFToken(std::function<void(bool)> completion);
    bool isSubmitEnabled() const;

    // Who makes the sign-in pop-up (the Salesforce module unless replaced); it answers with the
    // sign-in's status (1 signed in, 2 failed, 3 cancelled).
    using SignInPopUpMaker = std::function<QWidget *(std::function<void(int status)> completion)>;
    void setSignInPopUpMaker(SignInPopUpMaker maker) { m_signInPopUpMaker = std::move(maker); }
    // How the sign-in and the token renewal are reached; tests put stand-ins here.
    using SignInStarter = std::function<void(ActionViewController &form, std::function<void(int status)> done)>;
    using TokenRenewal = std::function<void(std::function<void(int status, const QString &message)> done)>;
    static void setSalesforceForTesting(SignInStarter signIn, TokenRenewal renewal);
    // Who answers a parameterized list's request (the publisher unless replaced); the answer is
    // handed back on the main thread.
    using ListReplyHandler = std::function<void(const std::optional<QJsonObject> &reply, const platform::Error &error)>;
    using ListRequester = std::function<void(const QJsonObject &body, ListReplyHandler answer)>;
    void setListRequester(ListRequester requester) { m_listRequester = std::move(requester); }

    // --- Pickers ---
    using TableItems = QList<platform::store::Ref<ZLTableParameterItem>>;
    void presentPickerForParameter(const platform::store::Ref<ZLActionParameter> &parameter, QWidget *fromOriginView);
    void launchComposerPickerForParameter(const platform::store::Ref<ZLActionParameter> &parameter);
    void launchTableComposer(const QString &title, const platform::store::Ref<ZLActionParameter> &parameter, const TableItems &selectedItems,
                             std::function<void(const TableItems &)> completion);
    // The picker dismisses itself; then the form forgets its transition and runs `completion`.
    void dismissPickersViewController(kit::ViewController *picker, std::function<void()> completion = {});
    // The section of `parameter` by identity; -1 when it is not on the form.
    int sectionOfParameter(const ZLParameter *parameter) const;
    // The tile picker of a list parameter, its default filled first, in a form sheet on the next
    // turn of the main queue. No row of the form opens it.
    void presentCollectionPicker(const platform::store::Ref<ZLActionParameter> &parameter);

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

protected:
    ZLParameter *tableParameter(int section) const override;
    kit::Ref<DataCellModel> tableModel(int section) const override { return modelAt(section); }
    int tableParameterCount() const override { return int(m_parameters.size()); }
    int tableModelCount() const override { return int(m_displayViewModels.size()); }

private:
    std::weak_ptr<ActionViewController> weakSelf();
    void setSubmitEnabled(bool enabled);
    void continueSubmit(bool signedIn);
    void showAlert(const QString &title, const QString &message, std::function<void()> answered = {});
    void closeWaitScreen(std::function<void()> then);
    bool waitScreenShowing() const;
    void highlightMissing();
    void writeBackDidEnd(const platform::Error &alert, bool offline, bool isSync, bool mailOn, const QString &mailText);
    void refillDependents(const platform::store::Ref<ZLActionParameter> &parameter);
    kit::Ref<DataCellModel> modelAt(int section) const;
    void recordBuild();
    void openPicker(int section, QWidget *cell);
    void presentSignatureScreen(int section);
    void presentGalleryPicker(const platform::store::Ref<ZLActionParameter> &parameter);
    // Stores an accepted value picker's result once the picker has gone, then refreshes the
    // parameter's section and refills what follows it.
    void applyPickerResult(PickerBaseViewController *picker, const platform::store::Ref<ZLActionParameter> &parameter,
                           std::function<void(const platform::store::Ref<ZLActionParameter> &)> store);
    // The action whose identifiers and row columns the list requests carry.
    const platform::store::Ref<ZLAction> &identifyingAction() const { return m_owningAction ? m_owningAction : m_action; }

    platform::store::Ref<ZLAction> m_action;
    platform::store::Ref<ZLDIRow> m_row;
    kit::DelegateRef<ZLTemplateDelegate> m_templateDelegate;
    std::function<void(bool)> m_syncCompletionBlock;
    bool m_isDummyAction = false;
    QString m_cancelText;
    std::function<void()> m_updateValuesBlock;
    std::function<void()> m_cancelValuesBlock;

    QList<platform::store::Ref<ZLActionParameter>> m_parameters;
    std::vector<kit::Ref<DataCellModel>> m_displayViewModels;
    kit::Ref<ZLActivityIndicatorViewController> m_indicationViewController;
    bool m_isFirstLoad = true;
    bool m_needsExternalCredentials = false;
    QDateTime m_startBuildDate;
    QString m_submitTitle = QStringLiteral("Submit");
    QString m_cancelTitle = QStringLiteral("Cancel");
    std::weak_ptr<kit::BarButtonItem> m_cancelBarItem;
    std::weak_ptr<kit::BarButtonItem> m_submitBarItem;
    QPointer<kit::TableView> m_tableView;
    std::unique_ptr<QObject> m_observer;
    platform::store::Ref<ZLAction> m_owningAction;
    // The parameter-list requests this form may have started, cancelled when it goes.
    QStringList m_listParameterIDs;
    // The newest request of each parameterized list; a reply of an older one is void.
    QHash<QString, quint64> m_listGeneration;
    quint64 m_nextGeneration = 0;
    // The refill of one change visits each parameter once, so a cycle of sources ends.
    QSet<QString> m_refilled;
    int m_refillDepth = 0;
    bool m_waitShowing = false;
    // From the tap on Submit until the form is back to editing: the list activity does not turn
    // the button on meanwhile.
    bool m_submitting = false;
    ListRequester m_listRequester;
    SignInPopUpMaker m_signInPopUpMaker;
};
