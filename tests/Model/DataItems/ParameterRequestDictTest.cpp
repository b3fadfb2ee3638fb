// A parameter's list request body is kept in the store; the Salesforce access token it is sent
// with is not.
#include "DataItemsTestSupport.h"

#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"

#include <QFile>

namespace dataitems {
namespace {

// Two different tokens, so that a read shows which one the coffer held at that moment.
const QString kToken = QStringLiteral("sf-access-token-Qw7");
const QString kRenewedToken = QStringLiteral("sf-renewed-token-Er4");

// The text in any of the encodings an archive may hold it in.
bool holdsText(const QByteArray &bytes, const QString &text)
{
    // High byte first for each UTF-16 unit: 'A' (U+0041) becomes 00 41.
    QByteArray bigEndian;
    for (const QChar c : text)
        bigEndian.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    // The size counts UTF-16 units, so the byte length is twice that. The units are taken in the
    // machine's own order, which on a little-endian one gives 41 00 for 'A'.
    const QByteArray littleEndian(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes.contains(text.toUtf8()) || bytes.contains(bigEndian) || bytes.contains(littleEndian);
}

class ParameterRequestDictTest : public DataItemStoreTest
{
protected:
    // Runs even when an ASSERT has ended the test early. The coffer is reached by static calls and
    // not through the fixture, so a token left there could be read by the next test.
    void TearDown() override
    {
        Coffer::removeValueForKey(ZLCredentialHelper::kSFTokenKey);
        DataItemStoreTest::TearDown();
    }

    // Builds a body with two credential records. The first carries the given token and gets one
    // back when the body is read; the second has a fixed token of another credential type, which
    // is dropped on storing and not put back.
    static QVariantMap body(const QString &token)
    {
        return QVariantMap{
            {QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
            {QStringLiteral("ParameterID"), QStringLiteral("P1")},
            {QStringLiteral("Parameters"), QVariantList{QVariantMap{{QStringLiteral("ParameterName"), QStringLiteral("Site")},
                                                                    {QStringLiteral("ValueID"), QStringLiteral("S1")},
                                                                    {QStringLiteral("ValueLabel"), QStringLiteral("Depot")}}}},
            {QStringLiteral("ExternalCredentials"),
             QVariantList{QVariantMap{{QStringLiteral("Token"), token},
                                      {QStringLiteral("InstanceURL"), QStringLiteral("https://sf.example")},
                                      {QStringLiteral("CredentialType"), QStringLiteral("SalesForce")},
                                      {QStringLiteral("CredentialID"), QStringLiteral("7")}},
                          QVariantMap{{QStringLiteral("Token"), QStringLiteral("other-token")},
                                      {QStringLiteral("CredentialType"), QStringLiteral("Box.Net")}}}}};
    }

    // A missing list or an index past its end gives an empty map and no failure. A check that a
    // key is absent therefore needs a second one that the record is there, as with CredentialID
    // below.
    static QVariantMap credential(const QVariantMap &body, int index)
    {
        return body.value(QStringLiteral("ExternalCredentials")).toList().value(index).toMap();
    }
};

TEST_F(ParameterRequestDictTest, SalesforceToken_NeverStoredAndAddedWhenRead)
{
    ASSERT_TRUE(Coffer::setString(kToken, ZLCredentialHelper::kSFTokenKey));
    Ref<ZLReportParameterizedParameter> parameter = main()->insert<ZLReportParameterizedParameter>();
    parameter->setParameterID(QStringLiteral("P1"));
    parameter->setRequestDict(body(kToken));
    save();

    // The raw files are searched, not the model, so a token left in any column or archive would
    // show up.
    QFile file(stack->applicationDocumentsDirectory() + QStringLiteral("/ZLDatabaseModel.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    QFile wal(file.fileName() + QStringLiteral("-wal"));
    // With write-ahead logging the last save may still be in the side file and not in the database
    // itself. The file need not exist, so failing to open it is no error.
    if (wal.open(QIODevice::ReadOnly))
        bytes += wal.readAll();
    // This must be found for the next two checks to mean anything: it shows that text of the body
    // is visible to the search in the form in which it was written.
    EXPECT_TRUE(holdsText(bytes, QStringLiteral("https://sf.example"))) << "the body itself is stored";
    EXPECT_FALSE(holdsText(bytes, kToken));
    EXPECT_FALSE(holdsText(bytes, QStringLiteral("other-token"))) << "no credential record keeps a token";

    // Drops the objects in memory, so the parameter fetched next comes from what was saved and not
    // from the body set above.
    main()->reset();
    parameter = main()->fetchOne<ZLReportParameterizedParameter>();
    ASSERT_TRUE(parameter);
    const QVariantMap stored = parameter->storedRequestDict();
    EXPECT_FALSE(credential(stored, 0).contains(QStringLiteral("Token")));
    EXPECT_EQ(credential(stored, 0).value(QStringLiteral("CredentialID")).toString(), QStringLiteral("7"));

    // The body as sent has its Salesforce token again, while the other record stays without one.
    // The lists and maps are copies, so the changed record has to be put back at both levels.
    QVariantMap expected = body(kToken);
    QVariantList records = expected.value(QStringLiteral("ExternalCredentials")).toList();
    QVariantMap box = records.at(1).toMap();
    box.remove(QStringLiteral("Token"));
    records[1] = box;
    expected.insert(QStringLiteral("ExternalCredentials"), records);
    EXPECT_EQ(parameter->requestDict(), expected) << "the body as it is sent";

    // Nothing is set or saved on the parameter in between, so the token must be looked up at each
    // read and not kept from an earlier one.
    ASSERT_TRUE(Coffer::setString(kRenewedToken, ZLCredentialHelper::kSFTokenKey));
    EXPECT_EQ(credential(parameter->requestDict(), 0).value(QStringLiteral("Token")).toString(), kRenewedToken)
        << "a renewed token is the one sent";
    // With no token in the coffer the value reads as empty, not as the last token sent.
    Coffer::removeValueForKey(ZLCredentialHelper::kSFTokenKey);
    EXPECT_EQ(credential(parameter->requestDict(), 0).value(QStringLiteral("Token")).toString(), QStringLiteral(""));
}

TEST_F(ParameterRequestDictTest, BodiesWithoutCredentials_StayAsGiven)
{
    Ref<ZLReportParameterizedParameter> parameter = main()->insert<ZLReportParameterizedParameter>();
    QVariantMap plain = body(kToken);
    // Without the credentials key there is nothing to strip or add, and reading must not create
    // the key, although the coffer is not consulted here for a token.
    plain.remove(QStringLiteral("ExternalCredentials"));
    parameter->setRequestDict(plain);
    EXPECT_EQ(parameter->requestDict(), plain);
    // An empty body replaces the former one; it is not taken as "no change".
    parameter->setRequestDict({});
    EXPECT_TRUE(parameter->requestDict().isEmpty());
    // A value of the wrong type under the credentials key passes through both setter and getter as
    // it is, and is not turned into an empty list.
    QVariantMap odd = plain;
    odd.insert(QStringLiteral("ExternalCredentials"), QStringLiteral("not a list"));
    parameter->setRequestDict(odd);
    EXPECT_EQ(parameter->requestDict(), odd);
}

} // namespace
} // namespace dataitems
