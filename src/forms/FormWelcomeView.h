#pragma once

#include "forms/base/FormCardView.h"

#include "Model/CoreData/ZLFormModel.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>


// The cover a survey shows before its first page when the survey asks for one: the survey's
// name and description, a separator, the illustration of the skin's appearance and "Start
// Survey". Loaded from the interface file "FormWelcomeView"; the survey screen attaches its own
// action to the start button, which is the only way the start is reported.
class FormWelcomeView : public QWidget, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("FormWelcomeView");
    static inline const QString StartTitle = QStringLiteral("Start Survey");
    static inline const QString DefaultIllustration = QStringLiteral("zl_survey_welcome");
    static inline const QString VornIllustration = QStringLiteral("vorn_survey_welcome");
    static constexpr int VornHeadlineTop = 145;

    explicit FormWelcomeView(QWidget *parent = nullptr);

    kit::Label *headlineLabel() const { return m_headlineLabel; }
    void setHeadlineLabel(kit::Label *label);
    kit::Label *descriptionLabel() const { return m_descriptionLabel; }
    void setDescriptionLabel(kit::Label *label);
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    kit::LayoutConstraint *headlineTop() const { return m_headlineTop.get(); }
    void setHeadlineTop(const kit::Ref<kit::LayoutConstraint> &constraint) { m_headlineTop = constraint; }
    FormCardView *startBorderView() const { return m_startBorderView; }
    void setStartBorderView(FormCardView *view);
    QPushButton *startButton() const { return m_startButton; }
    void setStartButton(QPushButton *button);
    kit::LayoutConstraint *descriptionContainerHeight() const { return m_descriptionContainerHeight.get(); }
    void setDescriptionContainerHeight(const kit::Ref<kit::LayoutConstraint> &constraint)
    {
        m_descriptionContainerHeight = constraint;
    }
    kit::ImageView *vornIllustrationImageView() const { return m_vornIllustrationImageView; }
    void setVornIllustrationImageView(kit::ImageView *view) { m_vornIllustrationImageView = view; }
    kit::ImageView *formWelcomeIllustration() const { return m_formWelcomeIllustration; }
    void setFormWelcomeIllustration(kit::ImageView *view) { m_formWelcomeIllustration = view; }
    kit::LayoutConstraint *formIllustrationHeight() const { return m_formIllustrationHeight.get(); }
    void setFormIllustrationHeight(const kit::Ref<kit::LayoutConstraint> &constraint)
    {
        m_formIllustrationHeight = constraint;
    }

    const platform::store::Ref<ZLFormModel> &formModel() const { return m_formModel; }
    // Stores the survey, then draws.
    void setFormModel(const platform::store::Ref<ZLFormModel> &form);
    // The headline from the survey's name, the description from its description.
    virtual void draw();

    // Colours the view and keeps the illustration of the skin's appearance.
    void awakeFromNib() override;
    // Keeps one illustration: the default one, or the second appearance's with the headline at
    // 145 points.
    void applyAppearance(bool isDefaultAppearance);

    static FormWelcomeView *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_headlineLabel;
    QPointer<kit::Label> m_descriptionLabel;
    QPointer<QWidget> m_separatorView;
    kit::Ref<kit::LayoutConstraint> m_headlineTop;
    QPointer<FormCardView> m_startBorderView;
    QPointer<QPushButton> m_startButton;
    kit::Ref<kit::LayoutConstraint> m_descriptionContainerHeight;
    QPointer<kit::ImageView> m_vornIllustrationImageView;
    QPointer<kit::ImageView> m_formWelcomeIllustration;
    kit::Ref<kit::LayoutConstraint> m_formIllustrationHeight;
    platform::store::Ref<ZLFormModel> m_formModel;
};
