#pragma once

#include "shell/AppsMenuViewController.h"

#include "shell/SidePanelViewController.h"

#include "platform/kit/BlurView.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QPointer>

#include <memory>

// The applications panel: a strip at the left that slides in over the main screen and holds
// the applications menu. A pan anywhere on it drags it back out; an application's description
// opens in a blurred overlay over the strip.
class ApplicationsContainerViewController : public SidePanelViewController, public AppsMenuDescDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("Main");
    static inline const QString Identifier = QStringLiteral("ApplicationsContainerViewController");
    static inline const QString EmbedSegue = QStringLiteral("AppsContainer");
    // How far the panel travels: its strip is never wider.
    static constexpr double SlideDistance = -310;
    static constexpr double PanTravel = 310;
    double travelWidth() const override { return PanTravel; }
    static constexpr double DescriptionFadeDuration = 0.3;

    ApplicationsContainerViewController();
    ~ApplicationsContainerViewController() override;

    std::shared_ptr<AppsMenuViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<AppsMenuViewControllerDelegate> &delegate) { m_delegate = delegate; }

    kit::BlurView *descBlurView() const { return m_descBlurView; }
    void setDescBlurView(kit::BlurView *view) { m_descBlurView = view; }
    kit::Label *descGlyphLabel() const { return m_descGlyphLabel; }
    void setDescGlyphLabel(kit::Label *label) { m_descGlyphLabel = label; }
    kit::Label *descAppNameLabel() const { return m_descAppNameLabel; }
    void setDescAppNameLabel(kit::Label *label) { m_descAppNameLabel = label; }
    kit::Label *descLabel() const { return m_descLabel; }
    void setDescLabel(kit::Label *label) { m_descLabel = label; }

    // The embedded menu, once the panel's view has loaded.
    AppsMenuViewController *appsMenu() const;

    void prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender) override;

    void appMenu(AppsMenuViewController *menu, const platform::store::Ref<ZLApplication> &application) override;
    void openDescView();
    void closeDescView();
    void openDescViewiOS9();
    void openDescViewiOS8();
    void closeDescViewiOS9();
    void closeDescViewiOS8();
    bool isDescViewOpen() const;

    // The panel's interface file: its scene, the embedded navigation with the menu, the segue.
    static void registerInterfaceFile();

private:
    // The overlay and its three labels fade together; only the curve differs between callers.
    void setDescViewAlpha(double alpha);
    void fadeInDescView(kit::AnimationOptions curve);
    void fadeOutDescView(kit::AnimationOptions curve);

    std::weak_ptr<AppsMenuViewControllerDelegate> m_delegate;
    QPointer<kit::BlurView> m_descBlurView;
    QPointer<kit::Label> m_descGlyphLabel;
    QPointer<kit::Label> m_descAppNameLabel;
    QPointer<kit::Label> m_descLabel;
};
