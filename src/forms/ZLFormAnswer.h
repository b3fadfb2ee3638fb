#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>

// One answer of a survey submission: the question it answers, the value its cell stored and the
// names of the photos attached to it, with the JSON the publisher reads.
class ZLFormAnswer
{
public:
    // "MMM-dd-yyyy HH:mm:ss", English month names, the device's time zone.
    static QString stringFromDate(const QDateTime &date);

    QString questionID() const { return m_questionID; }
    void setQuestionID(const QString &id) { m_questionID = id; }
    QString questionText() const { return m_questionText; }
    void setQuestionText(const QString &text) { m_questionText = text; }
    QString questionType() const { return m_questionType; }
    void setQuestionType(const QString &type) { m_questionType = type; }
    // Invalid for no answer.
    QVariant answerValue() const { return m_answerValue; }
    void setAnswerValue(const QVariant &value) { m_answerValue = value; }
    bool hasAnswerValue() const { return m_answerValue.isValid(); }
    const QStringList &imagesNames() const { return m_imagesNames; }
    void setImagesNames(const QStringList &names) { m_imagesNames = names; }

    // "QuestionID", "QuestionText", "QuestionType", "Answer" and, when there are photos, "ImagesNames".
    QJsonObject json() const;
    // Null for no answer, a date as text, anything else as it is.
    QJsonValue jsonAnswerValue() const;

private:
    QString m_questionID;
    QString m_questionText;
    QString m_questionType;
    QVariant m_answerValue;
    QStringList m_imagesNames;
};
