#pragma once

#include "forms/ZLFormAnswer.h"
#include "forms/ZLFormConfirmationViewController.h"
#include "forms/ZLFormTableViewController.h"
#include "forms/base/FormViewModel.h"
#include "forms/base/FormViewModelPage.h"
#include "forms/base/FormViewModelSection.h"

#include "templates/base/TabContainerViewController.h"

#include "pickers/ZLListPickerViewController.h"
#include "pickers/ZLPhotoPickerViewController.h"
#include "server/ZLImageAsset.h"

#include "Model/CoreData/ZLFormModel.h"

#include "platform/kit/IndexPath.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/store/Ref.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class FormWelcomeView;
class QPushButton;
class ZLFormModelPage;
class ZLFormModelQuestion;
class ZLFormModelSection;

// The page of a "Survey" or "DynamicSurvey" tab: an optional welcome cover, then one page of
// questions at a time under a page header, with sections headed in capitals and the navigation
// footer under the last section. The question table lives in an embedded table controller; this
// screen is its data source and delegate. The answers live only in the view models, which last
// for one filling of the survey.
//
// Of its base it uses the pull-to-refresh control, the no-data view and the creation entry; it
// does not listen for data-item updates and ignores report filters. Everything runs on the main
// thread.
class ZLFormViewController : public TabContainerViewController,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate,
                             public ZLListPickerViewControllerDelegate,
                             public ZLPhotoPickerViewControllerDelegate,
                             public ZLFormConfirmationViewControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ZLFormViewController");
    static inline const QString TableSegue = QStringLiteral("ZLFormTableViewControllerSegue");
    static inline const QString TableContainer = QStringLiteral("form.tableContainer");

    static constexpr int EstimatedRowHeight = 150;
    static constexpr double SectionHeaderHeight = 39;
    static constexpr double FooterHeight = 76;
    static constexpr double PageFadeDuration = 0.1;
    static constexpr int PagePauseMilliseconds = 100;
    static constexpr double WelcomeFadeDuration = 0.2;
    static constexpr int ResetOffsetWithHeaders = 40;
    static constexpr int AttachmentTagSectionFactor = 1000;

    // The footer under a page's last section, from the page index and the stored page count.
    enum class FooterKind { None, Done, Next, BackNext, BackDone };
    static FooterKind footerKindForPage(qint64 pageIndex, qint64 pageCount);

    // The screen for a survey, from its storyboard scene; none without a survey.
    static kit::Ref<ZLFormViewController> initWithModelObject(const platform::store::Ref<ZLFormModel> &form);

    ZLFormViewController();
    ~ZLFormViewController() override;

    const platform::store::Ref<ZLFormModel> &formModelObject() const { return m_formModelObject; }
    void setFormModelObject(const platform::store::Ref<ZLFormModel> &form) { m_formModelObject = form; }
    ZLFormTableViewController *tableViewController() const { return m_tableViewController.get(); }
    kit::TableView *tableView() const;
    const QList<FormViewModelRef> &formViewModels() const { return m_formViewModels; }
    const FormViewModelRef &currentModel() const { return m_currentModel; }
    // Made on first read: a random identifier in upper-case 36-character form.
    QString executionID();
    const QList<FormViewModelPageRef> &pagesViewModels() const { return m_pagesViewModels; }
    qint64 currentPageIndex() const { return m_currentPageIndex; }
    const FormViewModelPageRef &currentPage() const { return m_currentPage; }
    FormWelcomeView *welcomeView() const;
    bool hasSectionHeader() const { return m_hasSectionHeader; }
    // A page change is under way: Next and Back take no input until it has ended.
    bool isChangingPage() const { return m_isChangingPage; }

    // --- View models (ZLFormViewController+ViewModels.cpp) ---
    QList<FormViewModelPageRef> makePagesViewModels();
    FormViewModelPageRef createViewModelPageFromPage(const platform::store::Ref<ZLFormModelPage> &page);
    FormViewModelSectionRef createViewModelSectionFromSection(const platform::store::Ref<ZLFormModelSection> &section);
    FormViewModelRef createViewModelQuestionForQuestionID(const QString &questionID);
    QVariant defaultValueForModel(const FormViewModel &model) const;
    static QList<FormViewModelRef> createFormViewModelsForForm(const QList<FormViewModelPageRef> &pages);
    // (row, section) of the question within its own page; none when it is not in the pages.
    std::optional<kit::IndexPath> getIndexPathForModel(const FormViewModelRef &model) const;
    // Whether any question holds an answer the user gave (a default is none).
    bool hasAnswers() const;

    // The reuse identifier of a question's row; the fallback for any type no cell serves.
    static QString reuseIdentifierForModel(const FormViewModel &model);

    // --- Screen ---
    void prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender) override;
    void viewDidLoad() override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void filter() override {}
    // The pull on the table: asks before a refresh throws away answers; without answers the
    // report refreshes at once.
    void refreshSurvey(kit::RefreshControl *control);

    FormWelcomeView *configureWelcomeView(const platform::store::Ref<ZLFormModel> &form);
    void removeWelcomeView();
    QWidget *configurePageHeader(const FormViewModelPageRef &page);

    // --- Paging (ZLFormViewController+Paging.cpp) ---
    void next();
    void back();
    void done();
    void goToUnansweredQuestionOnPage(qint64 page, const kit::IndexPath &indexPath);
    void resetForm();

    // --- Answers (ZLFormViewController+Answers.cpp) ---
    static inline const QString PickerTitle = QStringLiteral("Select Option");
    // The mandatory questions without an answer, in the given order; each given question's
    // highlight is set to whether it is one of them.
    static QList<FormViewModelRef> checkMandatoryFields(const QList<FormViewModelRef> &models);
    // One answer per question, answered or not, then one per stored "ReportParam" question.
    QList<ZLFormAnswer> convertModelsToAnswers(const QList<FormViewModelRef> &models);
    // One photo to upload per attached photo, in question and photo order.
    QList<ZLImageAsset> convertModelsToImagesDict(const QList<FormViewModelRef> &models);
    // The submission body without its submit date, callback entries applied.
    QJsonObject submissionBody(const QList<ZLFormAnswer> &answers, qsizetype imageCount);
    // "<survey>_<question>_<execution>_<position>", the name a photo travels and is answered under.
    QString imageNameFor(const FormViewModel &model, qsizetype position);
    // The open confirmation sheet, while there is one.
    ZLFormConfirmationViewController *confirmationViewController() const { return m_confirmation.lock().get(); }

    void openPickerForModel(const FormViewModelRef &model);
    void openImagePicker(QPushButton *sender);

    void listPickerViewControllerDidCancel(ZLListPickerViewController *picker) override;
    void listPickerViewController(ZLListPickerViewController *picker, const QList<qsizetype> &didSelectIndexes,
                                  const QString &customValue) override;
    std::optional<ZLBarAppearanceConfiguration> listPickerViewControllerAppearanceConfiguration(ZLListPickerViewController *) override;
    void photoPickerViewControllerDidCancel(ZLPhotoPickerViewController *picker) override;
    void photoPickerViewController(ZLPhotoPickerViewController *picker, const QList<QImage> &didSelectImages) override;
    std::optional<ZLBarAppearanceConfiguration> photoPickerViewControllerAppearanceConfiguration(ZLPhotoPickerViewController *) override;
    void confirmationViewControllerDidSubmit(ZLFormConfirmationViewController *controller) override;
    // The row whose photos an add-photo button picks; also past row 999, which its tag cannot name.
    static void setAttachmentIndexPath(QPushButton *button, const kit::IndexPath &indexPath);
    static std::optional<kit::IndexPath> attachmentIndexPath(const QPushButton *button);

    // --- Table (ZLFormViewController+Table.cpp) ---
    int numberOfSectionsInTableView(kit::TableView *) override;
    int numberOfRowsInSection(kit::TableView *, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(kit::TableView *, int section) override;
    double heightForHeaderInSection(kit::TableView *, int section) override;
    QWidget *viewForFooterInSection(kit::TableView *, int section) override;
    double heightForFooterInSection(kit::TableView *, int section) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

    // The section of the current page at an index; none outside it.
    FormViewModelSectionRef sectionAt(int section) const;
    // The question at a row of the current page; none outside it.
    FormViewModelRef modelAt(const kit::IndexPath &indexPath) const;

private:
    void buildViewModels();
    // Moves by `step` pages with the fade; does nothing outside the pages or while a change runs.
    void changePage(qint64 step);
    void showPage(qint64 index, std::function<void()> afterFadeIn);
    void installPageHeader();
    QVariant defaultValueForType(const QString &type) const;

    platform::store::Ref<ZLFormModel> m_formModelObject;
    kit::Ref<ZLFormTableViewController> m_tableViewController;
    QList<FormViewModelRef> m_formViewModels;
    FormViewModelRef m_currentModel;
    QString m_executionID;
    QList<FormViewModelPageRef> m_pagesViewModels;
    qint64 m_currentPageIndex = 0;
    FormViewModelPageRef m_currentPage;
    QPointer<FormWelcomeView> m_welcomeView;
    bool m_hasSectionHeader = false;
    bool m_isChangingPage = false;
    // The answer each question started with, to tell a given answer from a default.
    QHash<const FormViewModel *, QVariant> m_initialValues;
    // The form's questions by identifier while the models are built: the last duplicate wins.
    QHash<QString, platform::store::Ref<ZLFormModelQuestion>> m_questionIndex;
    bool m_questionIndexBuilt = false;
    std::weak_ptr<ZLFormConfirmationViewController> m_confirmation;
};
