// Survey templates: the form, its pages and sections, and its questions, built from the rows of a
// data item and, for "Survey", from the pages and questions nested in the template.
#include "import/ZLTemplateBodies_p.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLFormModel.h"
#include "Model/CoreData/ZLFormModelPage.h"
#include "Model/CoreData/ZLFormModelQuestion.h"
#include "Model/CoreData/ZLFormModelSection.h"
#include "import/ZLImportReader.h"
#include "platform/store/Context.h"

#include <QStringList>
#include <QVariantList>

#include <limits>
#include <optional>
#include <vector>

using R = ZLImportReader;
namespace {

template <class T>
using SurveyRef = platform::store::Ref<T>;

// The 36-character text form of a UUID: hexadecimal digits of either case in groups of 8, 4, 4,
// 4 and 12, joined by hyphens.
bool isUuidText(const QString &text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The hyphens belong at the offsets that follow the groups: 8, then 8+1+4 = 13, 18 and 23.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != QLatin1Char('-'))
                return false;
        } else if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                     || (c >= QLatin1Char('A') && c <= QLatin1Char('F')))) {
            return false;
        }
    }
    return true;
}

// The decimal integer at the start of the text, after leading white space, with an optional
// sign, bounded to the 32-bit range; 0 when the text does not start with one.
int leadingInteger(const QString &text)
{
    // Parsing stops at the first character that does not fit and ignores the rest: "  -12abc"
    // gives -12, while "abc", "-" and "+-5" give 0.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // The limit is one above the largest int, 2147483648, because that is the magnitude of the
    // smallest int. Capping at each digit also keeps the 64-bit product from overflowing, however
    // long the text is.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        value = qMin(limit, value * 10 + (text.at(i).unicode() - '0'));
    value = negative ? -value : value;
    // The cap still lets 2147483648 through, so the sign decides the last step: "99999999999" ends
    // as 2147483647 and "-99999999999" as -2147483648.
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

// "true" or "false" in any letter case; anything else says nothing.
std::optional<bool> flagWord(const QString &text)
{
    // The text is not trimmed and numbers are not read as flags, so "TRUE" gives true but " true"
    // and "1" give no value.
    const QString lower = text.toLower();
    if (lower == QLatin1String("true"))
        return true;
    if (lower == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// One mapped property of a row: no cell, a cell without text, or the cell's text.
struct RowValue
{
    bool hasCell = false;
    QString text; // null when the cell holds no text

    // The test is for null, not for empty: a cell holding an empty string does have text.
    bool hasText() const { return hasCell && !text.isNull(); }
};

// The column identifiers of the survey mapping, by property.
struct SurveyMappings
{
    QString pageID, pageOrdinal, pageTitle;
    QString sectionID, sectionOrdinal, sectionTitle;
    QString questionID, questionOrdinal, isMandatory, isVisible, allowAttachments, allowCustomAnswer;
    QString questionText, questionPlaceholder, questionType, dataType, answerSet, maxAnswerLength;

    // Reads the column identifiers once for the whole import, so that the row pass can ask each
    // row for a cell by property.
    explicit SurveyMappings(const QJsonObject &mappings)
    {
        const auto column = [&mappings](const char *key) { return R::text(mappings, QLatin1StringView(key)); };
        pageID = column("PageID");
        pageOrdinal = column("PageOrdinal");
        pageTitle = column("PageTitle");
        sectionID = column("SectionID");
        sectionOrdinal = column("SectionOrdinal");
        sectionTitle = column("SectionTitle");
        questionID = column("QuestionID");
        questionOrdinal = column("QuestionOrdinal");
        isMandatory = column("IsMandatory");
        isVisible = column("IsVisible");
        allowAttachments = column("AllowAttachments");
        allowCustomAnswer = column("AllowCustomAnswer");
        questionText = column("QuestionText");
        questionPlaceholder = column("QuestionPlaceholder");
        questionType = column("QuestionType");
        dataType = column("DataType");
        answerSet = column("AnswerSet");
        maxAnswerLength = column("MaxAnswerLength");
    }
};

class SurveyRow
{
public:
    explicit SurveyRow(const SurveyRef<ZLDIRow> &row)
        : m_row(row)
    {
    }

    RowValue value(const QString &columnID) const
    {
        const SurveyRef<ZLDICell> cell = m_row->DIcellForDIcolumnID(columnID);
        if (!cell)
            return {};
        return {true, cell->value()};
    }
    // The text stored unchanged: the default without a cell, nothing for a cell without text.
    std::optional<QString> text(const QString &columnID) const
    {
        const RowValue v = value(columnID);
        // A missing cell and a cell without text part ways here. The first yields an empty string,
        // which setIfText writes; the second yields nothing, so the setter is not called and the
        // new object keeps its initial value.
        if (!v.hasCell)
            return QStringLiteral("");
        if (!v.hasText())
            return std::nullopt;
        return v.text;
    }
    int integer(const QString &columnID) const
    {
        const RowValue v = value(columnID);
        // Unlike text(), this makes no difference between a missing cell and one without text:
        // both give 0, as does text that does not start with a number.
        return v.hasText() ? leadingInteger(v.text) : 0;
    }
    // The flag word; `absent` without a cell, nothing for any other text or a cell without one.
    std::optional<bool> flag(const QString &columnID, bool absent) const
    {
        // With absent set to true, a row without the cell gives true, "False" gives false, and
        // "yes" gives nothing. Callers must handle that third outcome, in which the property is
        // left alone.
        const RowValue v = value(columnID);
        if (!v.hasCell)
            return absent;
        if (!v.hasText())
            return std::nullopt;
        return flagWord(v.text);
    }

private:
    SurveyRef<ZLDIRow> m_row;
};

// What one survey import builds before it hands it to the form.
struct SurveyParts
{
    // A page made by the row pass, with its sections kept beside it so that later rows can find
    // them again.
    struct Page
    {
        SurveyRef<ZLFormModelPage> page;
        std::vector<SurveyRef<ZLFormModelSection>> sections; // those the row pass made
    };
    // Used only for lookup during the row pass. Each page in it is also in pages, which receives
    // the nested pass's pages as well and is the list the form is filled from.
    std::vector<Page> rowPages;
    QList<SurveyRef<ZLFormModelPage>> pages;
    QList<SurveyRef<ZLFormModelQuestion>> questions;
    SurveyRef<ZLAppIcon> icon;

    // Deletes everything built so far, for a survey that is not imported after all.
    void discard(const ZLCoreDataImport::ContextRef &context)
    {
        // Walking pages is enough to reach the pages of both passes; going through rowPages too
        // would delete the same objects twice.
        for (const SurveyRef<ZLFormModelPage> &page : pages)
            context->deleteObject(page.get());
        for (const SurveyRef<ZLFormModelQuestion> &question : questions)
            context->deleteObject(question.get());
        if (icon)
            context->deleteObject(icon.get());
        context->processPendingChanges();
    }
};

void setIfText(const std::optional<QString> &text, const std::function<void(const QString &)> &set)
{
    // The setter runs before this returns and is not kept, so callers may pass lambdas that
    // capture locals by reference.
    if (text)
        set(*text);
}

// Turns each row of the data item into a question and creates the pages and sections the rows name
// along the way. Several rows may share a page or section, but questions are not merged: two rows
// with the same question identifier give two questions. An unknown data item builds nothing and
// does not reject the survey.
void runRowPass(const QString &dataItemID, const SurveyMappings &map, SurveyParts &parts)
{
    const SurveyRef<ZLDataItem> item = ZLCoreDataImport::dataItemByIDBack(dataItemID);
    if (!item)
        return;
    const ZLCoreDataImport::ContextRef background = ZLCoreData::backgroundContext();
    // The rows form a set; taking them by identifier makes repeated imports build the same form.
    for (const SurveyRef<ZLDIRow> &stored : item->rowsArray()) {
        const SurveyRow row(stored);
        const RowValue pageID = row.value(map.pageID);
        // A row whose page identifier is missing or not a UUID, such as "Page1", still gives a
        // question, but one without page or section and with only its identifier, text, type and
        // options set.
        const bool paged = pageID.hasText() && isUuidText(pageID.text);

        SurveyRef<ZLFormModelSection> section;
        if (paged) {
            SurveyParts::Page *page = nullptr;
            // Pages are matched by the exact text, letter case included. The first row of a page
            // decides its ordinal and title; the values in later rows are not read.
            for (SurveyParts::Page &built : parts.rowPages)
                if (built.page->pageID() == pageID.text) {
                    page = &built;
                    break;
                }
            if (!page) {
                SurveyParts::Page made{background->insert<ZLFormModelPage>(), {}};
                // Skipping here drops the whole row, its question included, since the question
                // would have no page to be shown on.
                if (!made.page)
                    continue;
                made.page->setPageID(pageID.text);
                made.page->setOrdinal(row.integer(map.pageOrdinal));
                setIfText(row.text(map.pageTitle), [&](const QString &v) { made.page->setPageTitle(v); });
                parts.pages.append(made.page);
                parts.rowPages.push_back(std::move(made));
                // The pointer is taken after push_back, which may move the vector's elements. It
                // is used only within this row, before the next page can be added.
                page = &parts.rowPages.back();
            }
            const std::optional<QString> sectionID = row.text(map.sectionID);
            // The search stays within the page, so one section identifier used on two pages gives
            // two sections. A missing cell and a cell without text land in the same section,
            // because Qt compares a null string equal to an empty one.
            for (const SurveyRef<ZLFormModelSection> &built : page->sections)
                if (built->sectionID() == sectionID.value_or(QString())) {
                    section = built;
                    break;
                }
            if (!section) {
                section = background->insert<ZLFormModelSection>();
                if (!section)
                    continue;
                setIfText(sectionID, [&](const QString &v) { section->setSectionID(v); });
                section->setOrdinal(row.integer(map.sectionOrdinal));
                setIfText(row.text(map.sectionTitle), [&](const QString &v) { section->setSectionTitle(v); });
                page->page->addSectionsObject(section.get());
                page->sections.push_back(section);
            }
        }

        const SurveyRef<ZLFormModelQuestion> question = background->insert<ZLFormModelQuestion>();
        if (!question)
            continue;
        setIfText(row.text(map.questionID), [&](const QString &v) { question->setQuestionID(v); });
        setIfText(row.text(map.questionText), [&](const QString &v) { question->setQuestionText(v); });
        setIfText(row.text(map.questionType), [&](const QString &v) { question->setQuestionType(v); });
        const RowValue answers = row.value(map.answerSet);
        // The split is plain: "Yes, No" gives "Yes" and " No" with the space kept, an empty text
        // gives one empty option, and a comma inside an answer divides it. Without text the
        // options stay unset.
        if (answers.hasText())
            question->setQuestionOptions(QVariant(answers.text.split(QLatin1Char(','))));

        if (paged) {
            // Visibility is the one flag that counts as true when its cell is missing; the flags
            // below count as false. The result is kept because it also decides whether the section
            // lists the question.
            const std::optional<bool> visible = row.flag(map.isVisible, true);
            if (visible)
                question->setIsVisible(*visible);
            question->setOrdinal(row.integer(map.questionOrdinal));
            if (const std::optional<bool> mandatory = row.flag(map.isMandatory, false))
                question->setIsMandatory(*mandatory);
            if (const std::optional<bool> attachments = row.flag(map.allowAttachments, false))
                question->setAllowAttachments(*attachments);
            if (const std::optional<bool> custom = row.flag(map.allowCustomAnswer, false))
                question->setAllowCustomAnswer(*custom);
            setIfText(row.text(map.questionPlaceholder), [&](const QString &v) { question->setPlaceholder(v); });
            question->setMaxAnswerLength(row.integer(map.maxAnswerLength));
            setIfText(row.text(map.dataType), [&](const QString &v) { question->setValidationType(v); });
            // Only a flag word that said true lists the question; an unreadable one leaves it out.
            if (visible.value_or(false)) {
                // section is set at this point, since a paged row that could not get one has
                // already left the loop. The list is a copy, so it has to be set back, and the
                // identifiers stand in the order the rows were taken.
                QStringList shown = section->displayQuestionIDs();
                shown.append(question->questionID());
                section->setDisplayQuestionIDs(shown);
            }
        }
        // Every question built goes to the form's flat list, paged or not. Sections refer to
        // questions by identifier only.
        parts.questions.append(question);
    }
}

// False when the nested layout names no pages: then the survey is not imported.
bool runNestedPass(const QJsonObject &structure, SurveyParts &parts)
{
    if (const std::optional<QJsonObject> visualization = R::object(structure, QLatin1StringView("Visualization"))) {
        const QJsonValue pages = visualization->value(QLatin1StringView("Pages"));
        // Only a missing or null Pages rejects the survey: {"Visualization": {}} does, while an
        // empty array passes and adds no pages. This is tested before anything nested is built, so
        // a rejection has only the row pass's objects and the icon to discard.
        if (pages.isUndefined() || pages.isNull())
            return false;
        for (const QJsonValue &entry : pages.toArray())
            if (entry.isObject())
                if (const SurveyRef<ZLFormModelPage> page = ZLCoreDataImport::parseFormPage(entry.toObject()))
                    parts.pages.append(page);
    }
    // These follow the row pass's questions without a check for duplicates, so an identifier
    // present in both sources is listed twice.
    if (const std::optional<QJsonArray> questions = R::array(structure, QLatin1StringView("Questions")))
        for (const QJsonValue &entry : *questions)
            if (entry.isObject())
                if (const SurveyRef<ZLFormModelQuestion> question = ZLCoreDataImport::parseFormQuestion(entry.toObject()))
                    parts.questions.append(question);
    return true;
}

// Fills the form for both survey words. The icon, the row pass and, for "Survey", the nested pass
// first collect their objects in parts; only once none of them rejects the survey are the form's
// fields written and the objects attached. Keep that order, because the rejection path cleans up
// parts but does not reset the form.
bool parseSurveyBody(const SurveyRef<ZLTemplate> &made, const QJsonObject &dict, const SurveyRef<ZLReport> &)
{
    const SurveyRef<ZLFormModel> form = platform::store::ref_cast<ZLFormModel>(made);
    if (!form)
        return false;
    // A missing structure is read as an empty one, so the rows of the data item, which is named
    // outside it, are still imported.
    const QJsonObject structure = R::object(dict, QLatin1StringView("SurveyStructure")).value_or(QJsonObject());
    const QString dataItemID = R::text(dict, QLatin1StringView("DataItemID"));

    SurveyParts parts;
    if (const std::optional<QJsonObject> icon = R::object(structure, QLatin1StringView("Icon")))
        parts.icon = ZLCoreDataImport::parseAppIconFromDict(*icon);
    const SurveyMappings mappings(R::object(structure, QLatin1StringView("SurveyMappings")).value_or(QJsonObject()));

    runRowPass(dataItemID, mappings, parts);
    // The test on Type comes first, so a "DynamicSurvey" never runs the nested pass and cannot be
    // rejected for lacking pages.
    if (R::text(dict, QLatin1StringView("Type")) == QLatin1String("Survey") && !runNestedPass(structure, parts)) {
        // The form goes with the template that its kind rejects; what it would have owned goes too.
        parts.discard(ZLCoreData::backgroundContext());
        return false;
    }

    form->setName(R::text(structure, QLatin1StringView("Name")));
    // Any value is kept as it came, null included; only an absent one leaves the callback unset.
    if (structure.contains(QLatin1StringView("Callback")))
        form->setCallback(structure.value(QLatin1StringView("Callback")).toVariant());
    form->setFormDescription(R::text(structure, QLatin1StringView("Description")));
    form->setNeedConfirmation(R::flag(structure, QLatin1StringView("NeedConfirmation")));
    const QJsonValue welcome = structure.value(QLatin1StringView("ShowWelcomeScreen"));
    // The welcome screen is shown unless a boolean or number says otherwise. A missing or null
    // value gives true, and so does the text "false", because only those two kinds are passed to
    // the flag reader.
    form->setShowWelcomeScreen(welcome.isBool() || welcome.isDouble() ? R::flag(structure, QLatin1StringView("ShowWelcomeScreen")) : true);
    form->setFormIcon(parts.icon);
    for (const SurveyRef<ZLFormModelPage> &page : parts.pages)
        form->addPagesObject(page.get());
    for (const SurveyRef<ZLFormModelQuestion> &question : parts.questions)
        form->addQuestionsObject(question.get());
    return true;
}

} // namespace

void viewtemplates::registerSurveyBodies()
{
    // Both words share one body, which reads Type again to tell them apart. A word has to be
    // registered here for its templates to reach that body.
    for (const QString &word : {QStringLiteral("Survey"), QStringLiteral("DynamicSurvey")})
        ZLCoreDataImport::setTemplateBody(word, parseSurveyBody);
}

// Builds a page with its sections from the nested layout. No identifier is demanded, so any object
// in Pages gives a page as long as the insert succeeds; section entries that are not objects are
// skipped.
ZLCoreDataImport::Ref<ZLFormModelPage> ZLCoreDataImport::parseFormPage(const QJsonObject &dict)
{
    Ref<ZLFormModelPage> page = ZLCoreData::backgroundContext()->insert<ZLFormModelPage>();
    if (!page)
        return {};
    QList<Ref<ZLFormModelSection>> sections;
    if (const std::optional<QJsonArray> list = R::array(dict, QLatin1StringView("Sections")))
        for (const QJsonValue &entry : *list)
            if (entry.isObject())
                if (const Ref<ZLFormModelSection> section = parseFormSection(entry.toObject()))
                    sections.append(section);
    page->setOrdinal(R::integer32(dict, QLatin1StringView("Ordinal")));
    page->setPageID(R::text(dict, QLatin1StringView("PageID")));
    page->setPageTitle(R::text(dict, QLatin1StringView("PageTitle")));
    for (const Ref<ZLFormModelSection> &section : sections)
        page->addSectionsObject(section.get());
    return page;
}

// Builds one section of a nested page. It receives only the identifiers of its questions; whether
// a question with such an identifier exists is not checked here.
ZLCoreDataImport::Ref<ZLFormModelSection> ZLCoreDataImport::parseFormSection(const QJsonObject &dict)
{
    Ref<ZLFormModelSection> section = ZLCoreData::backgroundContext()->insert<ZLFormModelSection>();
    if (!section)
        return {};
    section->setOrdinal(R::integer32(dict, QLatin1StringView("Ordinal")));
    section->setSectionID(R::text(dict, QLatin1StringView("SectionID")));
    section->setSectionTitle(R::text(dict, QLatin1StringView("SectionTitle")));
    section->setDisplayType(R::text(dict, QLatin1StringView("DisplayType")));
    // The store keeps identifiers as texts: a number becomes its decimal text, which no string
    // identifier of a question can be mistaken for by the screens any less than before.
    if (const std::optional<QJsonArray> ids = R::array(dict, QLatin1StringView("DisplayQuestionIDs")))
        section->setDisplayQuestionIDs(QVariant(ids->toVariantList()).toStringList());
    return section;
}

ZLCoreDataImport::Ref<ZLFormModelQuestion> ZLCoreDataImport::parseFormQuestion(const QJsonObject &dict)
{
    // Checked before the insert, so an entry without a text ID leaves nothing in the context.
    // Pages and sections have no such condition.
    if (!R::isText(dict, QLatin1StringView("ID")))
        return {};
    Ref<ZLFormModelQuestion> question = ZLCoreData::backgroundContext()->insert<ZLFormModelQuestion>();
    if (!question)
        return {};
    // The placeholder and the question type sit in the nested Style object; without it both are
    // read from an empty one.
    const QJsonObject style = R::object(dict, QLatin1StringView("Style")).value_or(QJsonObject());
    question->setQuestionID(R::text(dict, QLatin1StringView("ID")));
    question->setOrdinal(R::integer32(dict, QLatin1StringView("Ordinal")));
    question->setIsMandatory(R::flag(dict, QLatin1StringView("IsMandatory")));
    // The nested form names these two flags Attachments and CustomAnswer, whereas the row mapping
    // uses AllowAttachments and AllowCustomAnswer for the same properties.
    question->setAllowAttachments(R::flag(dict, QLatin1StringView("Attachments")));
    question->setAllowCustomAnswer(R::flag(dict, QLatin1StringView("CustomAnswer")));
    question->setQuestionText(R::text(dict, QLatin1StringView("QuestionText")));
    question->setPlaceholder(R::text(style, QLatin1StringView("PlaceHolder")));
    question->setQuestionType(R::text(style, QLatin1StringView("Type")));
    question->setValidationType(R::text(dict, QLatin1StringView("ValidationType"), QStringLiteral("none")));
    // The options keep their JSON types here, so [1, "Other"] stays a number and a text, while the
    // row pass stores a list of strings. Code that reads the options has to accept both. Without a
    // Data array they stay unset.
    if (const std::optional<QJsonArray> options = R::array(dict, QLatin1StringView("Data")))
        question->setQuestionOptions(QVariant(options->toVariantList()));
    question->setMaxAnswerLength(R::integer32(dict, QLatin1StringView("MaxAnswerLength")));
    return question;
}
