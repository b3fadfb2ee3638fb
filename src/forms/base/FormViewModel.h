#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

class FormViewModelPage;
class FormViewModelSection;

// One shown question of an open survey: its definition copied from the store and the answer
// the user gives. Answers live only here; nothing of them is stored.
class FormViewModel
{
public:
    QString questionID() const { return m_questionID; }
    void setQuestionID(const QString &id) { m_questionID = id; }
    // None for a display identifier that matched no stored question.
    std::optional<int> ordinal() const { return m_ordinal; }
    void setOrdinal(std::optional<int> ordinal) { m_ordinal = ordinal; }
    bool isMandatory() const { return m_isMandatory; }
    void setIsMandatory(bool mandatory) { m_isMandatory = mandatory; }
    bool allowAttachments() const { return m_allowAttachments; }
    void setAllowAttachments(bool allow) { m_allowAttachments = allow; }
    bool allowCustomAnswer() const { return m_allowCustomAnswer; }
    void setAllowCustomAnswer(bool allow) { m_allowCustomAnswer = allow; }
    QString questionText() const { return m_questionText; }
    void setQuestionText(const QString &text) { m_questionText = text; }
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &text) { m_placeholder = text; }
    QString questionType() const { return m_questionType; }
    void setQuestionType(const QString &type) { m_questionType = type; }
    QString validationType() const { return m_validationType; }
    void setValidationType(const QString &type) { m_validationType = type; }
    // The option texts of a choice question; empty when the stored options are not a list.
    const QVariantList &questionOptions() const { return m_questionOptions; }
    void setQuestionOptions(const QVariantList &options) { m_questionOptions = options; }
    std::optional<double> height() const { return m_height; }
    void setHeight(std::optional<double> height) { m_height = height; }
    std::optional<double> estimatedHeight() const { return m_estimatedHeight; }
    void setEstimatedHeight(std::optional<double> height) { m_estimatedHeight = height; }
    std::optional<bool> hasAttachments() const { return m_hasAttachments; }
    void setHasAttachments(std::optional<bool> has) { m_hasAttachments = has; }
    // A date question shows its inline date picker.
    bool isExpanded() const { return m_isExpanded; }
    void setIsExpanded(bool expanded) { m_isExpanded = expanded; }
    // The answer: null for none, else a text, a date, an integer or a boolean by type.
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    // Null for none.
    QString customValue() const { return m_customValue; }
    void setCustomValue(const QString &value) { m_customValue = value; }
    // Positions in questionOptions, ascending.
    const std::optional<QList<int>> &selectedIndexes() const { return m_selectedIndexes; }
    void setSelectedIndexes(std::optional<QList<int>> indexes) { m_selectedIndexes = std::move(indexes); }
    std::optional<bool> isMissingAnswer() const { return m_isMissingAnswer; }
    void setIsMissingAnswer(std::optional<bool> missing) { m_isMissingAnswer = missing; }
    bool shouldHighlighMandatory() const { return m_shouldHighlighMandatory; }
    void setShouldHighlighMandatory(bool highlight) { m_shouldHighlighMandatory = highlight; }
    // Absent when no photo is attached, never empty.
    const std::optional<QList<QImage>> &selectedImages() const { return m_selectedImages; }
    void setSelectedImages(std::optional<QList<QImage>> images) { m_selectedImages = std::move(images); }
    int maxAnswerLength() const { return m_maxAnswerLength; }
    void setMaxAnswerLength(int length) { m_maxAnswerLength = length; }
    // The page and section that hold the question; held weakly, as they hold the question.
    std::shared_ptr<FormViewModelPage> pageModel() const { return m_pageModel.lock(); }
    void setPageModel(const std::shared_ptr<FormViewModelPage> &page) { m_pageModel = page; }
    std::shared_ptr<FormViewModelSection> sectionModel() const { return m_sectionModel.lock(); }
    void setSectionModel(const std::shared_ptr<FormViewModelSection> &section) { m_sectionModel = section; }

    // An estimated row height in points for a cell kind name ("ShortText", "LongDate", ...):
    // 0 for any other name; 45 more when the attachment argument is given, and 100 more again
    // when the second is given too.
    double calculateEstimatedHeightForType(const QString &type, const std::optional<QVariant> &isAllowAttachment,
                                           const std::optional<QVariant> &hasAttachment) const;

private:
    QString m_questionID;
    std::optional<int> m_ordinal;
    bool m_isMandatory = false;
    bool m_allowAttachments = false;
    bool m_allowCustomAnswer = false;
    QString m_questionText;
    QString m_placeholder;
    QString m_questionType;
    QString m_validationType;
    QVariantList m_questionOptions;
    std::optional<double> m_height;
    std::optional<double> m_estimatedHeight;
    std::optional<bool> m_hasAttachments;
    bool m_isExpanded = false;
    QVariant m_value;
    QString m_customValue;
    std::optional<QList<int>> m_selectedIndexes;
    std::optional<bool> m_isMissingAnswer;
    bool m_shouldHighlighMandatory = false;
    std::optional<QList<QImage>> m_selectedImages;
    int m_maxAnswerLength = 0;
    std::weak_ptr<FormViewModelPage> m_pageModel;
    std::weak_ptr<FormViewModelSection> m_sectionModel;
};

using FormViewModelRef = std::shared_ptr<FormViewModel>;
