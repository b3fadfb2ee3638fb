#include "config/Coffer.h"
#include "platform/secure/FileSecureBackend.h"
#include "platform/secure/SecureStore.h"
#include "tests/support/TestEnvironment.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

using platform::secure::SecureStore;

namespace {

class CofferTest : public ::testing::Test
{
protected:
    void SetUp() override { EXPECT_FALSE(SecureStore::standard().remove(kKey)); }
    void TearDown() override { EXPECT_FALSE(SecureStore::standard().remove(kKey)); }

    const QString kKey = QStringLiteral("CofferTestKey");
};

// A store whose writes can be made to fail, as a full disk or a locked keychain would.
class FailingWrites final : public platform::secure::SecureBackend
{
public:
    explicit FailingWrites(QString folder) : m_inner(std::move(folder)) {}

    bool failing = false;

    QString name() const override { return QStringLiteral("failing"); }
    platform::Error set(const QString &key, const QByteArray &value) override
    {
        if (failing)
            return platform::Error(SecureStore::ErrorDomain, SecureStore::BackendError, QStringLiteral("refused"));
        return m_inner.set(key, value);
    }
    std::optional<QByteArray> value(const QString &key, platform::Error *error) override
    {
        return m_inner.value(key, error);
    }
    platform::Error remove(const QString &key) override { return m_inner.remove(key); }
    platform::Error removeAll() override { return m_inner.removeAll(); }
    QStringList keys(platform::Error *error) override { return m_inner.keys(error); }

private:
    platform::secure::FileSecureBackend m_inner;
};

} // namespace

TEST_F(CofferTest, SetString_KeepsTheTextsUtf8BytesAndLoadsBackTheSameText)
{
    const QString text = QStringLiteral("https://gateway.example/äuth \u20AC \u65E5\u672C");
    EXPECT_TRUE(Coffer::setString(text, kKey));
    EXPECT_TRUE(SecureStore::standard().value(kKey).value_or(QByteArray()).contains(text.toUtf8()));
    EXPECT_EQ(Coffer::loadStringForKey(kKey), text);
}

TEST_F(CofferTest, LoadStringForKey_MissingKeyIsNullAndEmptyTextIsEmpty)
{
    EXPECT_TRUE(Coffer::loadStringForKey(kKey).isNull());
    ASSERT_TRUE(Coffer::setString(QStringLiteral(""), kKey));
    const QString stored = Coffer::loadStringForKey(kKey);
    EXPECT_FALSE(stored.isNull());
    EXPECT_TRUE(stored.isEmpty());
}

TEST_F(CofferTest, SetString_ReplacesTheEarlierText)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("first"), kKey));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("second"), kKey));
    EXPECT_EQ(Coffer::loadStringForKey(kKey), QStringLiteral("second"));
}

TEST_F(CofferTest, NullText_LeavesAnEntryThatReadsAsNoValue)
{
    ASSERT_TRUE(Coffer::setString(QString(), kKey));
    EXPECT_TRUE(Coffer::containsKey(kKey));
    EXPECT_TRUE(Coffer::loadStringForKey(kKey).isNull());
}

TEST_F(CofferTest, Lists_ReadBackInOrderAndEmptyListsStayLists)
{
    const QVariantList texts{QStringLiteral("https://a.example"), QStringLiteral("https://b.example/"),
                             QStringLiteral("\u00E9")};
    ASSERT_TRUE(Coffer::setArray(texts, kKey));
    EXPECT_EQ(Coffer::loadArrayForKey(kKey), texts);

    ASSERT_TRUE(Coffer::setArray({}, kKey));
    const std::optional<QVariantList> empty = Coffer::loadArrayForKey(kKey);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

TEST_F(CofferTest, DictionaryValues_KeepTheirKinds)
{
    struct Case
    {
        const char *name;
        QVariant value;
        int kind;
    };
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    const Case cases[] = {
        {"flag", true, QMetaType::Bool},
        {"false flag", false, QMetaType::Bool},
        {"integer", 42, QMetaType::LongLong},
        {"zero", 0, QMetaType::LongLong},
        {"real", 2.5, QMetaType::Double},
        {"integral real", 3.0, QMetaType::Double},
        {"text", QStringLiteral("1"), QMetaType::QString},
        {"empty text", QStringLiteral(""), QMetaType::QString},
        {"date", when, QMetaType::QDateTime},
        {"data", QByteArray("\x00\xff", 2), QMetaType::QByteArray},
        {"list", QVariantList{1, QStringLiteral("x")}, QMetaType::QVariantList},
        {"dictionary", QVariantMap{{QStringLiteral("k"), false}}, QMetaType::QVariantMap},
    };
    QVariantMap stored;
    for (const Case &c : cases)
        stored.insert(QString::fromLatin1(c.name), c.value);
    ASSERT_TRUE(Coffer::setDict(stored, kKey));

    const std::optional<QVariantMap> loaded = Coffer::loadDictForKey(kKey);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size(), stored.size());
    for (const Case &c : cases) {
        const QVariant value = loaded->value(QString::fromLatin1(c.name));
        EXPECT_EQ(value.typeId(), c.kind) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    EXPECT_EQ(Coffer::roundTripDict(stored), *loaded);
}

TEST_F(CofferTest, EachKindReadsOnlyAsItself)
{
    struct Case
    {
        const char *name;
        std::function<void()> store;
        bool text;
        bool list;
        bool dictionary;
    };
    const Case cases[] = {
        {"never written", [] {}, false, false, false},
        {"text", [this] { Coffer::setString(QStringLiteral("t"), kKey); }, true, false, false},
        {"list", [this] { Coffer::setArray({QStringLiteral("t")}, kKey); }, false, true, false},
        {"dictionary", [this] { Coffer::setDict({{QStringLiteral("t"), 1}}, kKey); }, false, false, true},
        {"removed", [this] { Coffer::setString(QStringLiteral("t"), kKey); Coffer::removeValueForKey(kKey); },
         false, false, false},
        {"bytes of no entry", [this] { EXPECT_FALSE(SecureStore::standard().set(kKey, "not an entry")); }, false, false, false},
        {"cut entry", [this] { EXPECT_FALSE(SecureStore::standard().set(kKey, QByteArray("D\xa1", 2))); }, false, false, false},
        {"text of no UTF-8", [this] { EXPECT_FALSE(SecureStore::standard().set(kKey, QByteArray("T\x62\xff\xfe", 4))); },
         false, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(SecureStore::standard().remove(kKey));
        c.store();
        EXPECT_EQ(!Coffer::loadStringForKey(kKey).isNull(), c.text) << c.name;
        EXPECT_EQ(Coffer::loadArrayForKey(kKey).has_value(), c.list) << c.name;
        EXPECT_EQ(Coffer::loadDictForKey(kKey).has_value(), c.dictionary) << c.name;
    }
}

TEST_F(CofferTest, NewKindUnderAKey_ReplacesTheOldValue)
{
    ASSERT_TRUE(Coffer::setArray({QStringLiteral("a")}, kKey));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("now a text"), kKey));
    EXPECT_EQ(Coffer::loadStringForKey(kKey), QStringLiteral("now a text"));
    EXPECT_FALSE(Coffer::loadArrayForKey(kKey).has_value());
}

TEST_F(CofferTest, FailedWrite_KeepsTheEarlierValueOfEveryKind)
{
    auto backend = std::make_unique<FailingWrites>(tests::dataRoot() + QStringLiteral("/failing-keychain"));
    FailingWrites *failing = backend.get();
    SecureStore store(std::move(backend));
    Coffer::setSecureStore(&store);

    ASSERT_TRUE(Coffer::setString(QStringLiteral("token-1"), QStringLiteral("zlgatetoken")));
    ASSERT_TRUE(Coffer::setArray({QStringLiteral("https://a.example")}, QStringLiteral("savedUrls")));
    ASSERT_TRUE(Coffer::setDict({{QStringLiteral("https://gw.example"), QStringLiteral("env")}},
                                QStringLiteral("zlgateenv")));

    failing->failing = true;
    EXPECT_FALSE(Coffer::setString(QStringLiteral("token-2"), QStringLiteral("zlgatetoken")));
    EXPECT_FALSE(Coffer::setArray({}, QStringLiteral("savedUrls")));
    EXPECT_FALSE(Coffer::setDict({}, QStringLiteral("zlgateenv")));

    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("zlgatetoken")), QStringLiteral("token-1"));
    EXPECT_EQ(Coffer::loadArrayForKey(QStringLiteral("savedUrls")), QVariantList{QStringLiteral("https://a.example")});
    EXPECT_EQ(Coffer::loadDictForKey(QStringLiteral("zlgateenv")),
              (QVariantMap{{QStringLiteral("https://gw.example"), QStringLiteral("env")}}));
    Coffer::setSecureStore(nullptr);
}

TEST_F(CofferTest, Entries_SurviveAFreshStoreOnTheSameFolder)
{
    const QString folder = tests::dataRoot() + QStringLiteral("/restart-keychain");
    {
        auto first = SecureStore::fileStore(folder);
        Coffer::setSecureStore(first.get());
        ASSERT_TRUE(Coffer::setDict({{QStringLiteral("a"), true}}, kKey));
        Coffer::setSecureStore(nullptr);
    }
    auto second = SecureStore::fileStore(folder);
    Coffer::setSecureStore(second.get());
    EXPECT_EQ(Coffer::loadDictForKey(kKey), (QVariantMap{{QStringLiteral("a"), true}}));
    Coffer::setSecureStore(nullptr);
}
