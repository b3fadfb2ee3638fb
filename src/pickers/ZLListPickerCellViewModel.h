#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One option of the survey list picker: its text and its position in the picker's option list,
// which identifies it everywhere (two equal texts are two options).
class ZLListPickerCellViewModel
{
public:
    ZLListPickerCellViewModel() = default;

    QString value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }
    qsizetype index() const { return m_index; }
    void setIndex(qsizetype index) { m_index = index; }

    // One new model per text, in order, each indexed by its position from 0.
    static QList<std::shared_ptr<ZLListPickerCellViewModel>> modelsFromStrings(const QStringList &strings);

private:
    QString m_value = QStringLiteral("");
    qsizetype m_index = 0;
};
