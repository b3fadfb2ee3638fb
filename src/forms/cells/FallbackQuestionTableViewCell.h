#pragma once

#include "forms/base/BaseFormTableViewCell.h"

#include "platform/kit/Label.h"

#include <QPointer>

// The row of a question that no question cell serves: its text and, below it, the kind of cell
// it asks for (a date question's answer in its place, the expanded one in a taller row). Also
// stands in for each question cell whose interface file is not registered.
class FallbackQuestionTableViewCell : public BaseFormTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("FallbackQuestionTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("Fallback");
    static constexpr int ExpandedDateExtraHeight = 160;

    explicit FallbackQuestionTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    kit::Label *questionLabel() const { return m_questionLabel; }
    void setQuestionLabel(kit::Label *label);
    kit::Label *kindLabel() const { return m_kindLabel; }
    void setKindLabel(kit::Label *label);

    // The cell kind this row stands for (its reuse identifier, or "Fallback").
    QString kind() const { return reuseIdentifier(); }

    void draw() override;

    // A cell of the file "FallbackQuestionTableViewCell" under a reuse identifier.
    static FallbackQuestionTableViewCell *build(const QString &reuseIdentifier);

protected:
    int cardContentHeightForWidth(int width) const override;
    void layoutCardContent(const QRect &bounds) override;

private:
    bool isExpandedDate() const;

    QPointer<kit::Label> m_questionLabel;
    QPointer<kit::Label> m_kindLabel;
};
