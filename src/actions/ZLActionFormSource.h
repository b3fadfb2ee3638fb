#pragma once

#include "platform/foundation/Error.h"
#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <functional>

class ZLAction;
class ZLDIRow;
class ZLTemplateDelegate;

namespace kit {
class ViewController;
}

// Where a screen gets the action form of an action: the form's own area (which sits above the
// screens that launch actions) fills it in at start-up, so the report screen and the pages ask
// here and never include the form.
class ZLActionFormSource
{
public:
    ZLActionFormSource() = delete;

    // Exactly one of the two is set.
    using Completion = std::function<void(const kit::Ref<kit::ViewController> &form, const platform::Error &error)>;
    using Provider = std::function<void(const platform::store::Ref<ZLAction> &action, const platform::store::Ref<ZLDIRow> &row,
                                        Completion completion)>;

    static void setProvider(Provider provider);
    static bool hasProvider();
    // The provider's form for the action and row; without a provider, an error on a later turn.
    static void actionsViewControllerForAction(const platform::store::Ref<ZLAction> &action,
                                               const platform::store::Ref<ZLDIRow> &row, Completion completion);

    // What an opener gives the form besides its action and row: the report screen that the form
    // asks for the mail copy, and the block the form runs after a synchronous write-back.
    using Linker = std::function<void(const kit::Ref<kit::ViewController> &form, const platform::store::Ref<ZLAction> &action,
                                      const platform::store::Ref<ZLDIRow> &row, ZLTemplateDelegate *templateDelegate,
                                      std::function<void(bool)> syncCompletionBlock)>;
    static void setLinker(Linker linker);
    // Nothing without a linker; a form of another kind is the linker's to ignore.
    static void linkForm(const kit::Ref<kit::ViewController> &form, const platform::store::Ref<ZLAction> &action,
                         const platform::store::Ref<ZLDIRow> &row, ZLTemplateDelegate *templateDelegate,
                         std::function<void(bool)> syncCompletionBlock);
};
