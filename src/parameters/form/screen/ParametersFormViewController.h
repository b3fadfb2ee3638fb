#pragma once

#include "parameters/form/ParametersFormDataSource.h"
#include "parameters/form/ParametersFormDelegate.h"
#include "parameters/form/ParameterViewModel.h"
#include "parameters/form/views/BaseFormPickerViewController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace kit {
class NavigationController;
}
namespace platform {
struct Notification;
}

// The second parameters form: one row per parameter the user may see, date rows that open in
// place, a picker for the other rows, the values of dependent parameters (narrowed from their
// full list or asked of the publisher) and submit and cancel told to the delegate, which
// dismisses the form. The root of a navigation controller of its own (createWithDataSource).
class ParametersFormViewController : public kit::ViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate,
                                     public BaseFormPickerViewControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("Parameters");
    static inline const QString NavigationIdentifier = QStringLiteral("ParametersFormNavigation");
    static inline const QString Identifier = QStringLiteral("ParametersFormViewController");
    static inline const QString ScreenName = QStringLiteral("ParametersForm");
    static inline const QString ReceiveErrorMessage = QStringLiteral("Error receiving data.");
    static inline const QString OfflineMessage = QStringLiteral("The Internet connection appears to be offline.");
    static constexpr int NoConnectionCode = -1009;
    static constexpr int EstimatedRowHeight = 55;
    static constexpr int DateClosedHeight = 55;
    static constexpr int DateOpenHeight = 270;
    static constexpr double SectionSpacing = 0.1;

    // The reuse identifier, interface file and class of each row cell.
    struct CellNames
    {
        static inline const QString text = QStringLiteral("FormTextCell");
        static inline const QString dateOpen = QStringLiteral("FormDateOpenCell");
        static inline const QString dateClosed = QStringLiteral("FormDateClosedCell");
        static inline const QString qr = QStringLiteral("FormQRCell");
        static inline const QString list = QStringLiteral("FormListCell");
        static inline const QString signature = QStringLiteral("FormSignatureCell");
        static inline const QString photos = QStringLiteral("FormPhotosCell");
        static inline const QString compose = QStringLiteral("FormTableComposeCell");
        static QStringList allCells();
        static QString cellNameForViewModel(const ParameterViewModel &model);
    };

    // What a source gives a dependent list: the name it is sent under and its two value forms.
    struct SourceValues
    {
        QString mapToParameterName = QStringLiteral("");
        QString paramValue = QStringLiteral("");
        QString paramID = QStringLiteral("");
        bool isMandatory = false;
    };

    using ListCompletion =
        std::function<void(bool success, const QString &message, const std::optional<QList<ParameterListValue>> &list)>;

    ParametersFormViewController();
    ~ParametersFormViewController() override;

    // The navigation controller from the "Parameters" storyboard whose root is a new form; the
    // caller presents it. Models given (an empty list too) are taken at once; none are asked
    // of the data source when the view loads.
    static kit::Ref<kit::NavigationController> createWithDataSource(const std::shared_ptr<ParametersFormDataSource> &dataSource,
                                                                   const kit::Ref<ParametersFormDelegate> &delegate,
                                                                   const std::optional<QList<ParameterViewModel::Ref>> &viewModels,
                                                                   const QVariant &callBackObject);
    // The form a navigation controller from createWithDataSource holds, or null.
    static kit::Ref<ParametersFormViewController> formIn(const kit::Ref<kit::NavigationController> &navigation);

    // ---- Members ----
    kit::TableView *paramsTableView() const { return m_paramsTableView; }
    void setParamsTableView(kit::TableView *table);
    kit::Ref<kit::BarButtonItem> submitButton() const { return m_submitButton.lock(); }
    void setSubmitButton(const kit::Ref<kit::BarButtonItem> &button) { m_submitButton = button; }
    const std::shared_ptr<ParametersFormDataSource> &dataSource() const { return m_dataSource; }
    void setDataSource(const std::shared_ptr<ParametersFormDataSource> &dataSource) { m_dataSource = dataSource; }
    ParametersFormDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(const kit::Ref<ParametersFormDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(ParametersFormDelegate *delegate) { m_delegate.set(delegate); }
    const QVariant &callBackObject() const { return m_callBackObject; }
    void setCallBackObject(const QVariant &object) { m_callBackObject = object; }
    const QList<ParameterViewModel::Ref> &parametersViewModels() const { return m_parametersViewModels; }
    void setParametersViewModels(const QList<ParameterViewModel::Ref> &models);
    const QList<ParameterViewModel::Ref> &visibleParametersViewModels() const { return m_visibleParametersViewModels; }
    // Every model ever given, by parameter ID (tests).
    ParameterViewModel::Ref modelForID(const QString &parameterID) const { return m_modelsMapDict.value(parameterID); }

    // ---- Actions ----
    void submitButtonPressed(kit::BarButtonItem *sender);
    void cancelButtonPressed(kit::BarButtonItem *sender);
    virtual void submit();
    virtual void cancel();
    virtual void loadModels();
    virtual void loadTitle();
    virtual void registerCells();

    // ---- The pickers' results ----
    void formPicker(BaseFormPickerViewController *picker, const QString &didSelectText,
                    const ParameterViewModel::Ref &formParameterModel) override;
    void formPicker(BaseFormPickerViewController *picker, const QList<qint64> &didSelectIndexes,
                    const ParameterViewModel::Ref &formParameterModel) override;
    void formPickerDidCancel(BaseFormPickerViewController *picker) override;

    // ---- Values and dependent lists (ParametersFormViewController+Lists.cpp) ----
    virtual SourceValues parameterValuesForSource(const ParameterSourceType &source);
    virtual void fillDynamicCollectionModel(const ParameterViewModel::Ref &model);
    virtual void fillParameterizedModel(const ParameterViewModel::Ref &model);
    virtual void fillModels(const QList<ParameterViewModel::Ref> &models);
    // Refills the parameters that depend on the model; each is filled at most once however the
    // destinations loop back.
    virtual void fillDestForModel(const ParameterViewModel::Ref &model);
    virtual void clearModelValues(const ParameterViewModel::Ref &model);
    virtual void fillModel(const ParameterViewModel::Ref &model);
    virtual void reloadTableForModel(const ParameterViewModel::Ref &model);
    // One list request (purpose 11); `comp` exactly once on the main queue, also on failure and
    // when the request is cancelled (the form cancels its own when it goes).
    void requestDataItemForParameterID(const QString &parameterID, const QJsonObject &requestDict, ListCompletion comp);

    // The list requests this form has running (tests).
    int runningListRequests() const;

    // ---- Table ----
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int estimatedHeightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;

    void viewDidLoad() override;

    // The "operationsPost" handler: submit is off while parameter lists are being requested.
    void operationsDidUpdate(const platform::Notification &notification);

private:
    // The parameters one propagation of a change has filled: each once at most, so destinations
    // that loop back end.
    using Propagation = std::shared_ptr<QSet<QString>>;

    void setVisibleParametersViewModels(const QList<ParameterViewModel::Ref> &models);
    bool canOpenPickerForModel(const ParameterViewModel::Ref &model) const;
    void openPickerForModel(const ParameterViewModel::Ref &model);
    bool isVisibleModel(const ParameterViewModel::Ref &model) const;
    // After a picked value: the row, then the parameters that depend on it.
    void dismissPickerThenRefresh(BaseFormPickerViewController *picker, const ParameterViewModel::Ref &model);
    void fillModel(const ParameterViewModel::Ref &model, const Propagation &propagation);
    void fillDestForModel(const ParameterViewModel::Ref &model, const Propagation &propagation);
    void fillDynamicCollectionModel(const ParameterViewModel::Ref &model, const Propagation &propagation);
    void fillParameterizedModel(const ParameterViewModel::Ref &model, const Propagation &propagation);
    // The fill number of a model's latest fill; replies of earlier fills are dropped.
    quint64 nextFill(const ParameterViewModel::Ref &model, bool sendsRequest);
    void requestStarted(const QString &callbackID);
    void requestEnded(const QString &callbackID);

    QPointer<kit::TableView> m_paramsTableView;
    kit::WeakRef<kit::BarButtonItem> m_submitButton;
    std::shared_ptr<ParametersFormDataSource> m_dataSource;
    kit::DelegateRef<ParametersFormDelegate> m_delegate;
    QVariant m_callBackObject;
    QList<ParameterViewModel::Ref> m_parametersViewModels;
    QHash<QString, ParameterViewModel::Ref> m_modelsMapDict;
    QList<ParameterViewModel::Ref> m_visibleParametersViewModels;

    struct FillState
    {
        quint64 latest = 0;
        bool latestSent = false;
    };
    QHash<const ParameterViewModel *, FillState> m_fills;
    // Running list requests by the tag the server client gives them (the body's "ParameterID").
    QHash<QString, int> m_runningRequests;
    std::unique_ptr<QObject> m_observer;
};
