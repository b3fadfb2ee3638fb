#pragma once

#include "forms/base/BaseFormTableViewCell.h"

#include "platform/kit/Label.h"
#include "platform/kit/Switch.h"

#include <QPointer>

// The row of a "Boolean" question: its text, a switch and "Yes" or "No" beside it. Each flip is
// the answer at once, false as much as true.
class SwitchTableViewCell : public BaseFormTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("SwitchTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("Switch");
    static inline const QString YesText = QStringLiteral("Yes");
    static inline const QString NoText = QStringLiteral("No");

    explicit SwitchTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    kit::Label *questionLabel() const { return m_questionLabel; }
    void setQuestionLabel(kit::Label *label);
    kit::Label *selectionLabel() const { return m_selectionLabel; }
    void setSelectionLabel(kit::Label *label);
    kit::Switch *switchView() const { return m_switchView; }
    void setSwitchView(kit::Switch *view);

    // Shows the model's answer; never writes the model.
    void draw() override;
    void awakeFromNib() override;
    void prepareForReuse() override;

    // The switch's action: the answer as a boolean, its label, and the highlight faded.
    void switchValueDidChange(kit::Switch *sender);

    // A cell of the file "SwitchTableViewCell".
    static SwitchTableViewCell *build();

protected:
    int cardContentHeightForWidth(int width) const override;
    void layoutCardContent(const QRect &bounds) override;

private:
    QPointer<kit::Label> m_questionLabel;
    QPointer<kit::Label> m_selectionLabel;
    QPointer<kit::Switch> m_switchView;
};
