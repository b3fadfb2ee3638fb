#pragma once

#include "platform/store/Ref.h"

#include <QString>
#include <QVariantMap>

class ZLAction;
class ZLDIRow;
class ZLTemplate;

// What a page asks of the screen that shows it (the report screen). Every operation is
// optional: a caller first asks answers() and does nothing when the screen does not answer.
class ZLTemplateDelegate
{
public:
    enum class Operation {
        DidSelectNavigationItem,
        TemplateRightMenuDidSelectAction,
        MoveToDetailedViewWithGridAndRow,
        LaunchActionViewControllerWithActionAndRow,
        LaunchEmail,
        DidTouchOnStatusBar,
        ScreenCaptureButtonAction,
    };

    virtual ~ZLTemplateDelegate() = default;
    virtual bool answers(Operation /*operation*/) const { return false; }

    // Opens another report from a navigation dictionary.
    virtual void didSelectNavigationItem(const QVariantMap & /*navigation*/) {}
    // A right-menu entry by name ("Refresh" among them).
    virtual void templateRightMenuDidSelectAction(const QString & /*actionName*/) {}
    virtual void moveToDetailedViewWithGrid(const platform::store::Ref<ZLTemplate> & /*grid*/,
                                            const platform::store::Ref<ZLDIRow> & /*row*/)
    {
    }
    virtual void launchActionViewControllerWithAction(const platform::store::Ref<ZLAction> & /*action*/,
                                                      const platform::store::Ref<ZLDIRow> & /*row*/)
    {
    }
    virtual void launchEmail(const QVariantMap & /*mail*/) {}
    virtual void didTouchOnStatusBar() {}
    // Exports an image of the screen shown.
    virtual void screenCaptureButtonAction() {}
};
