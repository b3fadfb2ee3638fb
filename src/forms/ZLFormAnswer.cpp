/*
 * Turns one survey answer into a JSON object, choosing the form of its value by the type stored in
 * the variant.
 */
#include "forms/ZLFormAnswer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLocale>

QString ZLFormAnswer::stringFromDate(const QDateTime &date)
{
    return QLocale(QLocale::English).toString(date.toLocalTime(), QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
}

QJsonObject ZLFormAnswer::json() const
{
    QJsonObject object{
        {QStringLiteral("QuestionID"), m_questionID},
        {QStringLiteral("QuestionText"), m_questionText},
        {QStringLiteral("QuestionType"), m_questionType},
        {QStringLiteral("Answer"), jsonAnswerValue()},
    };
    if (!m_imagesNames.isEmpty())
        object.insert(QStringLiteral("ImagesNames"), QJsonArray::fromStringList(m_imagesNames));
    return object;
}

QJsonValue ZLFormAnswer::jsonAnswerValue() const
{
    // An unanswered question still yields an "Answer" key, holding null, so the key is present in
    // each object.
    if (!m_answerValue.isValid() || m_answerValue.isNull())
        return QJsonValue::Null;
    switch (m_answerValue.typeId()) {
    case QMetaType::QDateTime:
        return stringFromDate(m_answerValue.toDateTime());
    case QMetaType::QDate:
        // A plain date is written as the start of its local day: 5 March 2024 normally becomes
        // "Mar-05-2024 00:00:00".
        return stringFromDate(m_answerValue.toDate().startOfDay());
    case QMetaType::QJsonValue:
        return m_answerValue.toJsonValue();
    default:
        return QJsonValue::fromVariant(m_answerValue);
    }
}
