#include "tests/templates/TemplatesTestSupport.h"

#include "templates/url/ZLUrlTemplateAddress.h"

#include "Model/CoreData/ZLUrlTemplate.h"

#include <gtest/gtest.h>

using namespace templatestest;

namespace urladdresstest {
namespace {

class UrlAddressTest : public SampleDataItemTest
{
protected:
    Ref<ZLUrlTemplate> page(const QString &type, const QString &value, bool withItem = true)
    {
        Ref<ZLUrlTemplate> t = main()->insert<ZLUrlTemplate>();
        t->setTemplateID(QStringLiteral("TU"));
        t->setUrlSourceType(type);
        t->setUrlSourceValue(value);
        if (withItem)
            t->setDataItem(item);
        return t;
    }
};

} // namespace

TEST_F(UrlAddressTest, TheLinkIsTheConstantOrTheFirstWebPageOfTheColumn)
{
    row(3, {{"U", "https://third.example.test/p"}});
    row(1, {{"U", "javascript:alert(1)"}});
    row(2, {{"U", "file:///etc/passwd"}});
    row(4, {{"U", "https://fourth.example.test/"}});
    row(0, {{"V", "https://other.example.test/"}});
    const QString longPath = QStringLiteral("https://h.example.test/") + QString(10 * 1024, QLatin1Char('a'));
    const struct
    {
        const char *name;
        QString type, value;
        bool withItem;
        QString link;
    } cases[] = {
        {"constant", "constant", "https://pages.example.test/a?x=1#top", true, "https://pages.example.test/a?x=1#top"},
        {"constant in other letters", "Constant", "http://pages.example.test/", false, "http://pages.example.test/"},
        {"constant without a scheme", "constant", "pages.example.test/a", true, ""},
        {"constant without a host", "constant", "http://", true, ""},
        {"a script", "constant", "javascript:alert(1)", true, ""},
        {"a file", "constant", "file:///etc/passwd", true, ""},
        {"a file with a host", "constant", "file://host.example.test/etc/passwd", true, ""},
        {"another scheme", "constant", "ftp://files.example.test/a", true, ""},
        {"10 KB", "constant", longPath, true, longPath},
        {"the first row with a web page, by row identifier", "DataItem", "U", true, "https://third.example.test/p"},
        {"a column no row has", "dataitem", "W", true, ""},
        {"a column of another case", "dataitem", "u", true, ""},
        {"no column", "dataitem", "", true, ""},
        {"no data item", "dataitem", "U", false, ""},
        {"another source type", "rows", "U", true, ""},
        {"no source type", "", "https://pages.example.test/", true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<ZLUrlTemplate> t = page(c.type, c.value, c.withItem);
        const QString link = ZLUrlTemplateAddress::linkForTemplate(t.get());
        EXPECT_EQ(link, c.link);
        EXPECT_FALSE(link.isNull()) << "empty, never none";
    }
    EXPECT_EQ(ZLUrlTemplateAddress::linkForTemplate(nullptr), QString());
}

TEST_F(UrlAddressTest, TheTokenGoesIntoTheQueryOnlyToThePublisherAndTheGateway)
{
    const QList<QUrl> trusted{QUrl(QStringLiteral("https://publisher.example.test/zenlark/")),
                              QUrl(QStringLiteral("https://gateway.example.test"))};
    const struct
    {
        const char *name;
        QString link;
        bool send;
        QString token;
        QString address;
    } cases[] = {
        {"publisher page", "https://publisher.example.test/pages/handbook.html", true, "abc", "https://publisher.example.test/pages/handbook.html?token=abc"},
        {"a query already there: no second \"?\"", "https://publisher.example.test/pages/h?lang=en#p2", true, "abc",
         "https://publisher.example.test/pages/h?lang=en&token=abc#p2"},
        {"a token that would split the query", "https://gateway.example.test/p", true, "a&b=c+d/e", "https://gateway.example.test/p?token=a%26b%3Dc%2Bd%2Fe"},
        {"another host gets no token", "https://elsewhere.example.test/p", true, "abc", "https://elsewhere.example.test/p"},
        {"another port is another origin", "https://publisher.example.test:8443/p", true, "abc", "https://publisher.example.test:8443/p"},
        {"plain http to the publisher's host", "http://publisher.example.test/p", true, "abc", "http://publisher.example.test/p"},
        {"no token stored", "https://publisher.example.test/p", true, "", "https://publisher.example.test/p"},
        {"the template does not ask", "https://publisher.example.test/p", false, "abc", "https://publisher.example.test/p"},
        {"a script is not loaded", "javascript:alert(1)", true, "abc", ""},
        {"a file is not loaded", "file:///etc/passwd", false, "", ""},
        {"nothing", "", true, "abc", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl url = ZLUrlTemplateAddress::loadAddress(c.link, c.send, c.token, trusted);
        EXPECT_EQ(url.isValid() ? url.toString(QUrl::FullyEncoded) : QString(), c.address);
    }
}

TEST_F(UrlAddressTest, TheLoggedAddressMasksEveryTokenValue)
{
    const struct
    {
        const char *name;
        QString address;
        QString logged;
    } cases[] = {
        {"the tab's token", "https://publisher.example.test/pages/h?lang=en&token=a%26b%3Dc#p2",
         "https://publisher.example.test/pages/h?lang=en&token=***#p2"},
        {"a second token, in another case", "https://publisher.example.test/p?token=abc&Token=def",
         "https://publisher.example.test/p?token=***&Token=***"},
        {"no query", "https://publisher.example.test/p", "https://publisher.example.test/p"},
        {"a user and password", "https://user:secret@publisher.example.test/p?x=1", "https://publisher.example.test/p?x=1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZLUrlTemplateAddress::loggedAddress(QUrl(c.address, QUrl::StrictMode)), c.logged);
    }
}

} // namespace urladdresstest
