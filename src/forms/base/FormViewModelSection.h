/*
 * A plain holder between a page and its questions; the setters neither sort nor check. It shares
 * ownership of the question models, whose pointers back to the section are weak, so dropping the
 * last reference to the section lets both go.
 */
#pragma once

#include "forms/base/FormViewModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One section of a survey page: its title, the identifiers it shows and their question models
// in the questions' own ordinal order.
class FormViewModelSection
{
public:
    QString sectionID() const { return m_sectionID; }
    void setSectionID(const QString &id) { m_sectionID = id; }
    QString sectionTitle() const { return m_sectionTitle; }
    void setSectionTitle(const QString &title) { m_sectionTitle = title; }
    // Stored apart from the questions: setting one list does not touch the other, so a caller that
    // changes the identifiers must also rebuild the question models.
    const QStringList &displayQuestionIDs() const { return m_displayQuestionIDs; }
    void setDisplayQuestionIDs(const QStringList &ids) { m_displayQuestionIDs = ids; }
    QString displayType() const { return m_displayType; }
    void setDisplayType(const QString &type) { m_displayType = type; }
    int ordinal() const { return m_ordinal; }
    void setOrdinal(int ordinal) { m_ordinal = ordinal; }
    const QList<FormViewModelRef> &questions() const { return m_questions; }
    void setQuestions(const QList<FormViewModelRef> &questions) { m_questions = questions; }

private:
    QString m_sectionID;
    QString m_sectionTitle;
    QStringList m_displayQuestionIDs;
    QString m_displayType;
    int m_ordinal = 0;
    QList<FormViewModelRef> m_questions;
};

using FormViewModelSectionRef = std::shared_ptr<FormViewModelSection>;
