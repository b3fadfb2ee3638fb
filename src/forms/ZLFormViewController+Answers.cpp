// Answering a survey: the pickers' results, the mandatory check behind Done, the answers and
// photos of a submission with its body, and the new filling after a sent survey.
#include "forms/ZLFormViewController.h"

#include "forms/ZLFormConfirmationViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLFormModel.h"
#include "Model/CoreData/ZLFormModelQuestion.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"

#include <QDateTime>
#include <QJsonArray>
#include <QPushButton>

namespace {

// The two question types answered through the list picker; openPickerForModel turns away the
// others.
bool isChoice(const QString &type)
{
    return type == QLatin1String("SingleChoice") || type == QLatin1String("MultipleChoice");
}

// Absent, null and the empty text are no answer.
bool hasValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    // Only texts are tested for being empty. A stored 0 or false is an answer, and so is a text of
    // one space, since nothing is trimmed.
    if (value.typeId() == QMetaType::QString)
        return !value.toString().isEmpty();
    return true;
}

// Reads the callback as a JSON object, a variant map or a JSON value that holds an object.
// Anything else, such as a plain text or an array, gives an empty object, and submissionBody then
// adds nothing.
QJsonObject callbackEntries(const QVariant &callback)
{
    if (callback.typeId() == QMetaType::QJsonObject)
        return callback.toJsonObject();
    if (callback.typeId() == QMetaType::QVariantMap)
        return QJsonObject::fromVariantMap(callback.toMap());
    if (callback.typeId() == QMetaType::QJsonValue && callback.toJsonValue().isObject())
        return callback.toJsonValue().toObject();
    return {};
}

} // namespace

// Returns the unanswered mandatory questions in the order of the models, so done() can take the
// first one as the place to scroll to. The highlight flag is written on every model, not just the
// missing ones; that is how a question answered since the last check loses its highlight.
QList<FormViewModelRef> ZLFormViewController::checkMandatoryFields(const QList<FormViewModelRef> &models)
{
    QList<FormViewModelRef> missing;
    for (const FormViewModelRef &model : models) {
        if (!model)
            continue;
        const bool isMissing = model->isMandatory() && !hasValue(model->value());
        model->setShouldHighlighMandatory(isMissing);
        if (isMissing)
            missing.append(model);
    }
    return missing;
}

// The name ties a photo to its answer: convertModelsToAnswers lists it and
// convertModelsToImagesDict gives it to the asset, so both must count positions in the same way,
// from 0. Survey S1, question Q2 and execution E3 give S1_Q2_E3_0 for the first photo.
QString ZLFormViewController::imageNameFor(const FormViewModel &model, qsizetype position)
{
    const QString surveyID = m_formModelObject ? m_formModelObject->templateID() : QString();
    return QStringLiteral("%1_%2_%3_%4").arg(surveyID, model.questionID(), executionID()).arg(qulonglong(position));
}

// Gives one answer for each model, in order, followed by one for each ReportParam question of the
// stored form. Photos appear only as names; the images themselves travel in the list from
// convertModelsToImagesDict.
QList<ZLFormAnswer> ZLFormViewController::convertModelsToAnswers(const QList<FormViewModelRef> &models)
{
    QList<ZLFormAnswer> answers;
    answers.reserve(models.size());
    for (const FormViewModelRef &model : models) {
        if (!model)
            continue;
        ZLFormAnswer answer;
        answer.setQuestionID(model->questionID());
        answer.setQuestionText(model->questionText());
        answer.setQuestionType(model->questionType());
        // An unanswered question still gets its entry in the list; only the value stays unset.
        if (hasValue(model->value()))
            answer.setAnswerValue(model->value());
        if (model->selectedImages() && !model->selectedImages()->isEmpty()) {
            QStringList names;
            for (qsizetype i = 0; i < model->selectedImages()->size(); ++i)
                names << imageNameFor(*model, i);
            answer.setImagesNames(names);
        }
        answers.append(std::move(answer));
    }
    // The ReportParam questions are read from the stored form, not from the view models. Without a
    // form, the answers gathered so far are the whole result.
    if (!m_formModelObject)
        return answers;
    for (const platform::store::Ref<ZLFormModelQuestion> &question : m_formModelObject->questions()) {
        if (!question || question->questionType() != QLatin1String("ReportParam"))
            continue;
        ZLFormAnswer answer;
        answer.setQuestionID(question->questionID());
        answer.setQuestionText(question->questionText());
        answer.setQuestionType(QStringLiteral("ReportParam"));
        // Sent as stored, whatever its kind; a stored null is no answer.
        const QVariant options = question->questionOptions();
        // Looser than hasValue: an empty text passes here and is set as the value.
        if (options.isValid() && !options.isNull())
            answer.setAnswerValue(options);
        answers.append(std::move(answer));
    }
    return answers;
}

// Flattens the photos of all questions into one list. done() passes its size on as the total image
// count, so two photos on one question and three on another are reported as 5.
QList<ZLImageAsset> ZLFormViewController::convertModelsToImagesDict(const QList<FormViewModelRef> &models)
{
    QList<ZLImageAsset> assets;
    // One insert date for every photo of the submission.
    const QString insertDate = ZLFormAnswer::stringFromDate(QDateTime::currentDateTime());
    // There may be no login; the photo comments then carry an empty login ID.
    const platform::store::Ref<ZLUser> login = ZLCoreData::currentLogin();
    const QString loginID = login ? login->userName() : QString();
    const QString surveyID = m_formModelObject ? m_formModelObject->templateID() : QString();
    for (const FormViewModelRef &model : models) {
        if (!model || !model->selectedImages())
            continue;
        const QList<QImage> &images = *model->selectedImages();
        for (qsizetype i = 0; i < images.size(); ++i) {
            // All six values go into a single arg call, which replaces the markers in one pass. A
            // value that happens to contain a marker such as %2 is therefore left as it is. The
            // incremental number is the same zero-based position that ends the image name.
            const QString comment = QStringLiteral("Survey ID:%1\nQuestion ID:%2\nExecution ID:%3\nIncremental:%4\nLogin ID:%5\nInsert Date:%6")
                                        .arg(surveyID, model->questionID(), executionID(), QString::number(qulonglong(i)), loginID,
                                             insertDate);
            assets.append(ZLImageAsset(images.at(i), imageNameFor(*model, i), comment, std::nullopt));
        }
    }
    return assets;
}

QJsonObject ZLFormViewController::submissionBody(const QList<ZLFormAnswer> &answers, qsizetype imageCount)
{
    // Anything the store lacks goes as an empty text; the body is built all the same.
    const platform::store::Ref<ZLTab> tab = m_formModelObject ? m_formModelObject->tab() : platform::store::Ref<ZLTab>();
    // Each step up from the tab is guarded by the one before, so a missing link empties all that
    // hangs above it. Without a folder, for example, the application ID and the submitting user
    // are empty while the report ID is still filled in.
    const platform::store::Ref<ZLReport> report = tab ? tab->report() : platform::store::Ref<ZLReport>();
    const platform::store::Ref<ZLFolder> folder = report ? report->folder() : platform::store::Ref<ZLFolder>();
    const platform::store::Ref<ZLApplication> application = folder ? folder->application() : platform::store::Ref<ZLApplication>();
    const platform::store::Ref<ZLUser> user = application ? application->user() : platform::store::Ref<ZLUser>();
    const platform::store::Ref<ZLTemplate> tabTemplate = tab ? tab->template_() : platform::store::Ref<ZLTemplate>();
    const QString appID = application ? application->appID() : QString();
    const QString reportID = report ? report->reportID() : QString();
    // The tab's template comes first; the form's own template ID steps in when there is no such
    // template or its ID is empty.
    QString templateID = tabTemplate ? tabTemplate->templateID() : QString();
    if (templateID.isEmpty() && m_formModelObject)
        templateID = m_formModelObject->templateID();
    // Unlike the ID, the title falls back to the form only when the template is absent. A template
    // with an empty title gives an empty survey name.
    const QString title = tabTemplate ? tabTemplate->title() : (m_formModelObject ? m_formModelObject->title() : QString());

    QJsonArray answerObjects;
    for (const ZLFormAnswer &answer : answers)
        answerObjects.append(answer.json());
    const QJsonObject survey{
        {QStringLiteral("Type"), QStringLiteral("Survey")},
        {QStringLiteral("ExecutionID"), executionID()},
        {QStringLiteral("SubmittedBy"), user ? user->userName() : QString()},
        {QStringLiteral("SurveyAnswers"), answerObjects},
        {QStringLiteral("ParentAppID"), appID},
        {QStringLiteral("ParentReportID"), reportID},
        {QStringLiteral("SurveyID"), templateID},
        {QStringLiteral("SurveyName"), title},
        {QStringLiteral("NumberOfTotalImages"), qint64(imageCount)},
    };
    // SurveyAnswers stands at two levels: here it holds the whole survey object, and inside that
    // object it holds the array of answers. TabID carries the same value as SurveyID.
    QJsonObject body{
        {QStringLiteral("ApplicationID"), appID},
        {QStringLiteral("ReportID"), reportID},
        {QStringLiteral("TabID"), templateID},
        {QStringLiteral("SurveyAnswers"), survey},
    };
    if (m_formModelObject) {
        // The callback entries go in last, and insert replaces the value of an existing key. A
        // callback with a ReportID entry therefore overrides the one set above.
        const QJsonObject callback = callbackEntries(m_formModelObject->callback());
        for (auto it = callback.begin(); it != callback.end(); ++it)
            body.insert(it.key(), it.value());
    }
    return body;
}

// Checks the whole survey, not just the page on show. If an answer is missing, it leads the user
// to the first such question and stops; otherwise it packs the answers and photos and presents the
// confirmation. The form is not reset here but in confirmationViewControllerDidSubmit, so leaving
// the confirmation without submitting keeps the answers.
void ZLFormViewController::done()
{
    const QList<FormViewModelRef> missing = checkMandatoryFields(m_formViewModels);
    kit::TableView *table = tableView();
    if (!missing.isEmpty()) {
        const FormViewModelRef &first = missing.first();
        // indexOf gives -1 for a page that is not in the list. Without both a page and an index
        // path there is no row to go to, and the method ends without a confirmation.
        const qsizetype page = m_pagesViewModels.indexOf(first->pageModel());
        const std::optional<kit::IndexPath> indexPath = getIndexPathForModel(first);
        if (page < 0 || !indexPath)
            return;
        if (page == m_currentPageIndex) {
            if (table) {
                // The reload comes before the scroll: it brings the new highlights into the cells
                // and the row counts up to date. The bounds test then keeps scrollToRow from
                // getting a row the table does not have.
                table->reloadData();
                if (indexPath->section < table->numberOfSections() && indexPath->row < table->numberOfRowsInSection(indexPath->section))
                    table->scrollToRow(*indexPath, kit::TableView::ScrollPosition::Top, true);
            }
        } else {
            // No reload is needed on this path, because showPage reloads the table when it
            // installs the page; the scroll follows after the fade-in.
            goToUnansweredQuestionOnPage(page, *indexPath);
        }
        return;
    }
    // A check that clears highlights shows it at once.
    if (table)
        table->reloadData();
    // Both calls must run within the same filling. The image names contain the execution ID, which
    // resetForm replaces, and the names in the answers have to match those of the assets.
    const QList<ZLFormAnswer> answers = convertModelsToAnswers(m_formViewModels);
    const QList<ZLImageAsset> assets = convertModelsToImagesDict(m_formViewModels);
    kit::Ref<ZLFormConfirmationViewController> confirmation =
        ZLFormConfirmationViewController::confirmationViewControllerForAnswers(answers, assets);
    if (!confirmation)
        return;
    confirmation->setSubmitJsonSurveyDict(submissionBody(answers, assets.size()));
    confirmation->setSurveyName(m_formModelObject ? std::optional<QString>(m_formModelObject->name()) : std::nullopt);
    // shared_from_this needs this screen to be owned by a shared pointer already. The cast gives
    // null if the screen does not implement the delegate interface.
    confirmation->setDelegate(std::dynamic_pointer_cast<ZLFormConfirmationViewControllerDelegate>(shared_from_this()));
    confirmation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    m_confirmation = confirmation;
    // The navigation controller presents the sheet if there is one, otherwise the screen does so
    // itself; openImagePicker chooses in the same way.
    kit::ViewController *presenter = navigationController();
    if (!presenter)
        presenter = this;
    presenter->present(confirmation, true);
}

void ZLFormViewController::confirmationViewControllerDidSubmit(ZLFormConfirmationViewController *controller)
{
    // The reset comes before the dismissal, so the new filling is already in place when the sheet
    // goes away. It also happens when no controller is passed.
    resetForm();
    if (controller)
        controller->dismiss(true);
}

// ---- Pickers ----

void ZLFormViewController::openPickerForModel(const FormViewModelRef &model)
{
    if (!model || !isChoice(model->questionType()))
        return;
    // The picker's result does not say which question it belongs to, so the model is kept here
    // until listPickerViewController takes it out again.
    m_currentModel = model;
    QStringList options;
    for (const QVariant &option : model->questionOptions())
        options << option.toString();
    // No selection and an empty selection are kept apart: a model without indexes passes nullopt,
    // one with an empty list passes an empty list.
    std::optional<QList<qsizetype>> selected;
    if (model->selectedIndexes()) {
        selected.emplace();
        for (int index : *model->selectedIndexes())
            selected->append(index);
    }
    kit::Ref<ZLListPickerViewController> picker = ZLListPickerViewController::listPickerWithDelegate(
        std::dynamic_pointer_cast<ZLListPickerViewControllerDelegate>(shared_from_this()),
        model->questionType() == QLatin1String("SingleChoice"), options, selected, model->allowCustomAnswer(),
        model->customValue());
    if (!picker)
        return;
    picker->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    present(picker, true);
}

void ZLFormViewController::openImagePicker(QPushButton *sender)
{
    // The button is the only link to the question. Its stored position is read back and looked up
    // on the current page; a button without a position, or a row outside the page, opens nothing.
    const std::optional<kit::IndexPath> indexPath = attachmentIndexPath(sender);
    const FormViewModelRef model = indexPath ? modelAt(*indexPath) : FormViewModelRef();
    if (!model)
        return;
    m_currentModel = model;
    kit::Ref<ZLPhotoPickerViewController> picker = ZLPhotoPickerViewController::photoPickerWithDelegate(
        std::dynamic_pointer_cast<ZLPhotoPickerViewControllerDelegate>(shared_from_this()), model->selectedImages());
    if (!picker)
        return;
    picker->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    kit::ViewController *presenter = navigationController();
    if (!presenter)
        presenter = this;
    presenter->present(picker, true);
}

// The title is set only while a choice question is the current one. Otherwise the picker gets a
// default configuration, not nullopt.
std::optional<ZLBarAppearanceConfiguration>
ZLFormViewController::listPickerViewControllerAppearanceConfiguration(ZLListPickerViewController *)
{
    ZLBarAppearanceConfiguration configuration;
    if (m_currentModel && isChoice(m_currentModel->questionType()))
        configuration.topBarTitleText = PickerTitle;
    return configuration;
}

std::optional<ZLBarAppearanceConfiguration>
ZLFormViewController::photoPickerViewControllerAppearanceConfiguration(ZLPhotoPickerViewController *)
{
    return ZLBarAppearanceConfiguration();
}

void ZLFormViewController::listPickerViewController(ZLListPickerViewController *picker, const QList<qsizetype> &didSelectIndexes,
                                                    const QString &customValue)
{
    // A second result (a double tap on the way out) finds no question: it changes nothing.
    const FormViewModelRef model = std::exchange(m_currentModel, FormViewModelRef());
    if (!model)
        return;
    model->setCustomValue(customValue);
    QList<int> indexes;
    // Indexes outside the option list are dropped: with three options, 0 to 2 are kept and 3 is
    // not. A custom answer is held separately as text, by setCustomValue.
    for (qsizetype index : didSelectIndexes) {
        if (index >= 0 && index < model->questionOptions().size())
            indexes.append(int(index));
    }
    model->setSelectedIndexes(indexes);
    if (kit::TableView *table = tableView())
        table->reloadData();
    if (picker)
        picker->dismiss(true);
}

void ZLFormViewController::listPickerViewControllerDidCancel(ZLListPickerViewController *picker)
{
    // Cancelling only closes the sheet; the question keeps its earlier answer.
    if (picker)
        picker->dismiss(true);
}

void ZLFormViewController::photoPickerViewController(ZLPhotoPickerViewController *picker, const QList<QImage> &didSelectImages)
{
    // The exchange empties m_currentModel, so a result is applied once and a repeated one returns
    // early.
    const FormViewModelRef model = std::exchange(m_currentModel, FormViewModelRef());
    if (!model)
        return;
    // The chosen photos replace the earlier ones and are not added to them. An empty choice is
    // stored as nullopt, which removes the question's photos.
    model->setSelectedImages(didSelectImages.isEmpty() ? std::nullopt : std::optional<QList<QImage>>(didSelectImages));
    if (kit::TableView *table = tableView())
        table->reloadData();
    if (picker)
        picker->dismiss(true);
}

void ZLFormViewController::photoPickerViewControllerDidCancel(ZLPhotoPickerViewController *picker)
{
    if (picker)
        picker->dismiss(true);
}
