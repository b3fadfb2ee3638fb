#pragma once

#include "Model/CoreData/ZLFormModel.h"

#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"
#include "platform/kit/Traits.h"
#include "platform/store/Ref.h"

#include <QPointer>


// A table header for a whole survey: the survey's icon glyph, its name and its description over
// a coloured background. The description sits in two labels, one for regular widths and one for
// compact ones, and each layout pass shows exactly one. Loaded from the interface file
// "FormHeaderView"; the survey table registers it, though no survey page shows it.
class FormHeaderView : public kit::TableViewHeaderFooterView, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("FormHeaderView");
    static inline const QString ReuseIdentifier = QStringLiteral("headerView");
    static constexpr int IconSizeAtLoad = 48;
    static constexpr int IconSize = 45;

    explicit FormHeaderView(QWidget *parent = nullptr);

    kit::Label *surveyDescriptionCompactLabel() const { return m_surveyDescriptionCompactLabel; }
    void setSurveyDescriptionCompactLabel(kit::Label *label);
    kit::Label *surveyDescriptionRegularLabel() const { return m_surveyDescriptionRegularLabel; }
    void setSurveyDescriptionRegularLabel(kit::Label *label);
    kit::Label *iconLabel() const { return m_iconLabel; }
    void setIconLabel(kit::Label *label);
    kit::Label *surveyHeadline() const { return m_surveyHeadline; }
    void setSurveyHeadline(kit::Label *label);
    QWidget *backgroundHelper() const { return m_backgroundHelper; }
    void setBackgroundHelper(QWidget *view);

    const platform::store::Ref<ZLFormModel> &formModel() const { return m_formModel; }
    void setFormModel(const platform::store::Ref<ZLFormModel> &form);
    // The headline, both descriptions and the icon from the survey. Without a survey, an icon,
    // a font name or a hexadecimal glyph code the icon keeps the symbol font's survey glyph.
    virtual void draw();

    void awakeFromNib() override {}

    // The regular label shows only in a regular horizontal size class on a device that is not a
    // phone; everywhere else the compact one.
    static bool showsRegularDescription(const kit::TraitCollection &traits);

    static FormHeaderView *build();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Runs on every layout pass: places the views and chooses the description label.
    virtual void layoutSubviews();

private:
    QPointer<kit::Label> m_surveyDescriptionCompactLabel;
    QPointer<kit::Label> m_surveyDescriptionRegularLabel;
    QPointer<kit::Label> m_iconLabel;
    QPointer<kit::Label> m_surveyHeadline;
    QPointer<QWidget> m_backgroundHelper;
    platform::store::Ref<ZLFormModel> m_formModel;
};
