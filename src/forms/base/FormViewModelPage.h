/*
 * A plain holder: the setters store what they are given, so the caller sorts the sections and
 * keeps the ordinals right. The page owns its sections through shared pointers, while a question
 * points back to its page only weakly, so no ownership cycle keeps them alive.
 */
#pragma once

#include "forms/base/FormViewModelSection.h"

#include <QList>
#include <QString>

#include <memory>

// One page of an open survey with its sections in ordinal order.
class FormViewModelPage
{
public:
    QString pageID() const { return m_pageID; }
    void setPageID(const QString &id) { m_pageID = id; }
    QString pageTitle() const { return m_pageTitle; }
    void setPageTitle(const QString &title) { m_pageTitle = title; }
    int ordinal() const { return m_ordinal; }
    void setOrdinal(int ordinal) { m_ordinal = ordinal; }
    const QList<FormViewModelSectionRef> &sections() const { return m_sections; }
    void setSections(const QList<FormViewModelSectionRef> &sections) { m_sections = sections; }

private:
    QString m_pageID;
    QString m_pageTitle;
    int m_ordinal = 0;
    QList<FormViewModelSectionRef> m_sections;
};

using FormViewModelPageRef = std::shared_ptr<FormViewModelPage>;
