// The entry of the module "salesforce-signin".

#include "server/salesforce/SalesforceSignIn.h"
#include "server/salesforce/signin/SalesForcePopUp.h"

namespace {

class WebViewSignIn : public SalesforceSignIn
{
public:
    QWidget *newAuthPopUp(StatusBlock completion) override { return SalesForcePopUp::initPopUpWithCompletionBlock(std::move(completion)); }
};

} // namespace

ZENLARK_MODULE(salesforce_signin, WebViewSignIn)
