// The in-memory survey of one filling, built from the stored form: pages, sections and one
// question model per displayed identifier, each level in ordinal order.
#include "forms/ZLFormViewController.h"

#include "Model/CoreData/ZLFormModel.h"
#include "Model/CoreData/ZLFormModelPage.h"
#include "Model/CoreData/ZLFormModelQuestion.h"
#include "Model/CoreData/ZLFormModelSection.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace {

// The stored options when they are a list; anything else gives none.
QVariantList optionsList(const QVariant &options)
{
    // Goes by the variant's exact type, so text or a number gives no options instead of being
    // converted into a list of one.
    if (options.typeId() == QMetaType::QVariantList)
        return options.toList();
    if (options.typeId() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString &option : options.toStringList())
            list << option;
        return list;
    }
    return {};
}

} // namespace

// Builds the whole tree top down, each level making the one below. Models are new on each call, so
// a rebuilt survey shares no answer with the one before.
QList<FormViewModelPageRef> ZLFormViewController::makePagesViewModels()
{
    QList<FormViewModelPageRef> pages;
    if (!m_formModelObject)
        return pages;
    // Every displayed identifier looks its question up here, once, instead of scanning the
    // whole question set for each: a 2,000-question survey would take 4 million comparisons.
    // Later questions replace earlier ones, so the last duplicate wins as a full scan would.
    m_questionIndex.clear();
    const QList<platform::store::Ref<ZLFormModelQuestion>> questions = m_formModelObject->questions();
    for (const platform::store::Ref<ZLFormModelQuestion> &question : questions)
        m_questionIndex.insert(question->questionID(), question);
    // Switches createViewModelQuestionForQuestionID to the index. A flag is needed because an
    // empty index can also mean a form without questions.
    m_questionIndexBuilt = true;
    const QList<platform::store::Ref<ZLFormModelPage>> stored = m_formModelObject->pages();
    for (const platform::store::Ref<ZLFormModelPage> &page : stored)
        pages << createViewModelPageFromPage(page);
    // The index serves this one build only. Dropping it makes a later single lookup read the
    // form's current questions, and releases the references to them.
    m_questionIndexBuilt = false;
    m_questionIndex.clear();
    // Stable, so pages with equal ordinals keep their stored order.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const FormViewModelPageRef &a, const FormViewModelPageRef &b) { return a->ordinal() < b->ordinal(); });
    return pages;
}

// A null page gives an empty model, never a null pointer, so makePagesViewModels can sort the
// result without a check.
FormViewModelPageRef ZLFormViewController::createViewModelPageFromPage(const platform::store::Ref<ZLFormModelPage> &page)
{
    auto model = std::make_shared<FormViewModelPage>();
    if (!page)
        return model;
    model->setPageID(page->pageID());
    model->setOrdinal(page->ordinal());
    model->setPageTitle(page->pageTitle());
    QList<FormViewModelSectionRef> sections;
    const QList<platform::store::Ref<ZLFormModelSection>> stored = page->sections();
    for (const platform::store::Ref<ZLFormModelSection> &section : stored)
        sections << createViewModelSectionFromSection(section);
    std::stable_sort(sections.begin(), sections.end(), [](const FormViewModelSectionRef &a, const FormViewModelSectionRef &b) {
        return a->ordinal() < b->ordinal();
    });
    model->setSections(sections);
    // The links upward are set here because a section is built without knowing its page.
    // getIndexPathForModel depends on them: a model made directly by
    // createViewModelQuestionForQuestionID has neither and yields no index path.
    for (const FormViewModelSectionRef &section : std::as_const(sections)) {
        for (const FormViewModelRef &question : section->questions()) {
            question->setPageModel(model);
            question->setSectionModel(section);
        }
    }
    return model;
}

FormViewModelSectionRef ZLFormViewController::createViewModelSectionFromSection(const platform::store::Ref<ZLFormModelSection> &section)
{
    auto model = std::make_shared<FormViewModelSection>();
    if (!section)
        return model;
    model->setSectionID(section->sectionID());
    model->setSectionTitle(section->sectionTitle());
    model->setOrdinal(section->ordinal());
    model->setDisplayType(section->displayType());
    model->setDisplayQuestionIDs(section->displayQuestionIDs());
    QList<FormViewModelRef> questions;
    // An identifier listed twice gets two separate models, each with its own answer.
    for (const QString &questionID : model->displayQuestionIDs())
        questions << createViewModelQuestionForQuestionID(questionID);
    // An unmatched identifier's model has no ordinal and sorts first.
    std::stable_sort(questions.begin(), questions.end(), [](const FormViewModelRef &a, const FormViewModelRef &b) {
        return a->ordinal() < b->ordinal();
    });
    model->setQuestions(questions);
    return model;
}

// Gives a blank model, not null, when no stored question matches, so the section's sort and the
// back links can dereference it.
FormViewModelRef ZLFormViewController::createViewModelQuestionForQuestionID(const QString &questionID)
{
    auto model = std::make_shared<FormViewModel>();
    platform::store::Ref<ZLFormModelQuestion> question;
    if (m_questionIndexBuilt) {
        // An unknown identifier gives a null reference here, which the check below turns into the
        // blank model.
        question = m_questionIndex.value(questionID);
    } else if (m_formModelObject) {
        // The way for a call outside makePagesViewModels. The loop runs on after a match so that
        // the last duplicate wins, the same choice the index makes.
        const QList<platform::store::Ref<ZLFormModelQuestion>> questions = m_formModelObject->questions();
        for (const platform::store::Ref<ZLFormModelQuestion> &candidate : questions)
            if (candidate->questionID() == questionID)
                question = candidate;
    }
    if (!question)
        return model;
    model->setQuestionID(question->questionID());
    model->setOrdinal(question->ordinal());
    model->setIsMandatory(question->isMandatory());
    model->setAllowAttachments(question->allowAttachments());
    model->setAllowCustomAnswer(question->allowCustomAnswer());
    model->setQuestionText(question->questionText());
    model->setPlaceholder(question->placeholder());
    model->setQuestionType(question->questionType());
    model->setValidationType(question->validationType());
    model->setQuestionOptions(optionsList(question->questionOptions()));
    model->setMaxAnswerLength(question->maxAnswerLength());
    // A date question starts collapsed, which reuseIdentifierForModel answers with the "ShortDate"
    // row.
    model->setIsExpanded(false);
    // Has to come after setQuestionType, since the default is chosen from the model's own type.
    model->setValue(defaultValueForModel(*model));
    return model;
}

QVariant ZLFormViewController::defaultValueForModel(const FormViewModel &model) const
{
    return defaultValueForType(model.questionType());
}

// Only two types start with a value: "Boolean" with false and "Date" with the current moment. The
// rest start with an invalid variant. Two calls for "Date" can differ, so a default must be
// remembered, not computed again, to be compared later.
QVariant ZLFormViewController::defaultValueForType(const QString &type) const
{
    if (type == QLatin1String("Boolean"))
        return QVariant(false);
    if (type == QLatin1String("Date"))
        return QVariant(QDateTime::currentDateTime());
    return {};
}

// Flattens the tree in page, section and row order. The list holds the same model objects as the
// pages, so an answer set through one is seen through the other.
QList<FormViewModelRef> ZLFormViewController::createFormViewModelsForForm(const QList<FormViewModelPageRef> &pages)
{
    QList<FormViewModelRef> models;
    for (const FormViewModelPageRef &page : pages)
        for (const FormViewModelSectionRef &section : page->sections())
            models << section->questions();
    return models;
}

// The page itself is not part of the result. The third question of a page's second section gives
// row 2, section 1, whichever page that is.
std::optional<kit::IndexPath> ZLFormViewController::getIndexPathForModel(const FormViewModelRef &model) const
{
    if (!model)
        return std::nullopt;
    const FormViewModelPageRef page = model->pageModel();
    const FormViewModelSectionRef section = model->sectionModel();
    // A model kept from before a rebuild still knows its old page, but that page is no longer
    // among the current ones, so it gets no path.
    if (!page || !section || !m_pagesViewModels.contains(page))
        return std::nullopt;
    const qsizetype sectionIndex = page->sections().indexOf(section);
    const qsizetype row = section->questions().indexOf(model);
    if (sectionIndex < 0 || row < 0)
        return std::nullopt;
    return kit::IndexPath::forRow(int(row), int(sectionIndex));
}

// Compares with the values buildViewModels recorded. A switch turned on and off again is back at
// its initial false and does not count; a custom value counts as soon as it is not null, and a
// selection as soon as it is present.
bool ZLFormViewController::hasAnswers() const
{
    for (const FormViewModelRef &model : m_formViewModels) {
        if (model->value() != m_initialValues.value(model.get()) || !model->customValue().isNull()
            || model->selectedIndexes() || model->selectedImages())
            return true;
    }
    return false;
}

// The identifier follows the model's state as well as its type: expanding a date changes
// "ShortDate" to "LongDate", so the row needs another cell. The attachment flag matters only for
// text and choice types; a rating or a switch ignores it.
QString ZLFormViewController::reuseIdentifierForModel(const FormViewModel &model)
{
    const QString type = model.questionType();
    const bool attachments = model.allowAttachments();
    if (type == QLatin1String("ShortText"))
        return attachments ? QStringLiteral("ShortTextWithAttachments") : QStringLiteral("ShortText");
    if (type == QLatin1String("Paragraph"))
        return attachments ? QStringLiteral("LongTextWithAttachments") : QStringLiteral("LongText");
    if (type == QLatin1String("Date"))
        return model.isExpanded() ? QStringLiteral("LongDate") : QStringLiteral("ShortDate");
    if (type == QLatin1String("Rating"))
        return QStringLiteral("Rating");
    // Both choice types share one row kind, so the identifier alone does not tell single from
    // multiple choice.
    if (type == QLatin1String("SingleChoice") || type == QLatin1String("MultipleChoice"))
        return attachments ? QStringLiteral("ListWithAttachments") : QStringLiteral("List");
    if (type == QLatin1String("Boolean"))
        return QStringLiteral("Switch");
    return QStringLiteral("Fallback");
}
