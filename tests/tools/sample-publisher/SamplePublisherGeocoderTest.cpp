// The sample publisher's geocoder as the app meets it (a Nominatim search over HTTP): every
// address the sample data holds is found as that address, and it is found as a real geocoder
// finds one, whatever its case, punctuation and common abbreviations.

#include "SamplePublisherSupport.h"

#include <QSet>
#include <QUrlQuery>

#include <vector>

namespace {

// Where the sample data has an address: the column of an "Address" grid column, and a map
// template's address columns when it places its pins by address; the values of those columns
// in the data items the templates name.
QStringList sampleAddresses(const QString &dataFolder)
{
    QStringList addresses;
    const QDir folder(dataFolder);
    const QDir reports(folder.filePath(QStringLiteral("reports")));
    for (const QString &name : reports.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(reports.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QJsonArray tabs = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("Tabs")).toArray();
        for (const QJsonValue &tab : tabs) {
            const QJsonObject templ = tab.toObject().value(QLatin1String("Template")).toObject();
            QSet<QString> columns;
            for (const QJsonValue &column : templ.value(QLatin1String("GridColumns")).toArray())
                if (text(column.toObject(), "ColumnType") == QLatin1String("Address"))
                    columns.insert(text(column.toObject(), "DataItemColumnID"));
            const QJsonObject map = templ.value(QLatin1String("Map")).toObject();
            if (text(map, "GPSAddressType") == QLatin1String("Address"))
                for (const char *key : {"GPSAddressColumnID", "LocationAddressColumnID"})
                    if (!text(map, key).isEmpty())
                        columns.insert(text(map, key));
            if (columns.isEmpty())
                continue;
            QFile item(folder.filePath(QStringLiteral("dataitems/%1.json").arg(text(templ, "DataItemID"))));
            EXPECT_TRUE(item.open(QIODevice::ReadOnly)) << qPrintable(item.fileName());
            for (const QJsonValue &row : QJsonDocument::fromJson(item.readAll()).object().value(QLatin1String("Rows")).toArray())
                for (const QString &column : columns) {
                    const QString value = row.toObject().value(column).toString();
                    if (!value.isEmpty() && !addresses.contains(value))
                        addresses << value;
                }
        }
    }
    return addresses;
}

class SamplePublisherGeocoder : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        client = std::make_unique<httplib::Client>(publisher.host().toStdString(), publisher.port());
        client->set_read_timeout(20, 0);
    }

    // The places a search answers, as the app asks for them.
    QJsonArray search(const QString &address)
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("q"), address);
        query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
        query.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
        query.addQueryItem(QStringLiteral("limit"), QStringLiteral("1"));
        const std::string path = "/geocoder/search?" + query.toString(QUrl::FullyEncoded).toStdString();
        const HttpReply reply = toReply(client->Get(path));
        EXPECT_EQ(reply.status, 200) << address.toStdString();
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply.body)).array();
    }

    tests::PublisherProcess publisher{tests::sourcePath(QString::fromLatin1(GetParam()))};
    std::unique_ptr<httplib::Client> client;
};

// The app is given the first publisher's geocoder (scripts/run), with the north one's
// organization beside it: the first one's finds the addresses of both, the north one's its own.
TEST_P(SamplePublisherGeocoder, EverySampleAddressIsFoundAsThatAddress)
{
    QStringList addresses = sampleAddresses(tests::sourcePath(QString::fromLatin1(GetParam())));
    if (QString::fromLatin1(GetParam()) == QLatin1String("samples/publisher"))
        addresses += sampleAddresses(tests::sourcePath(QStringLiteral("samples/publisher-north")));
    ASSERT_GE(addresses.size(), QString::fromLatin1(GetParam()) == QLatin1String("samples/publisher") ? 30 : 10)
        << "the customers', the sites', the documents' and the tasks' addresses";
    for (const QString &address : addresses) {
        const QJsonArray found = search(address);
        ASSERT_EQ(found.size(), 1) << "not found: " << address.toStdString();
        const QJsonObject place = found.first().toObject();
        const QJsonObject parts = place.value(QLatin1String("address")).toObject();
        bool latitudeOk = false;
        const double latitude = text(place, "lat").toDouble(&latitudeOk);
        EXPECT_TRUE(latitudeOk && latitude > 20 && latitude < 60) << address.toStdString();
        // The answer is the address asked for: its house number, its street or its building's
        // name, in its city.
        const QString city = text(parts, "city");
        EXPECT_FALSE(city.isEmpty()) << address.toStdString();
        if (address.contains(QLatin1Char(',')) || !text(place, "name").isEmpty()) {
            EXPECT_TRUE(address.contains(city) || address == text(place, "name"))
                << address.toStdString() << " found in " << city.toStdString();
        }
        const QString first = address.section(QLatin1Char(' '), 0, 0);
        if (first.toInt() > 0) {
            EXPECT_EQ(text(parts, "house_number"), first) << address.toStdString();
        } else if (address.section(QLatin1Char(','), 0, 0) != city) {
            const QString named = address.section(QLatin1Char(','), 0, 0);
            EXPECT_TRUE(named == text(place, "name") || named == text(parts, "road") || named == text(parts, "suburb"))
                << address.toStdString() << " found as " << text(place, "display_name").toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SamplePublisherGeocoder, ::testing::Values("samples/publisher", "samples/publisher-north"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(QString::fromLatin1(info.param).section(QLatin1Char('/'), 1).remove(QLatin1Char('-')).toStdString());
                         });

class SamplePublisherGeocoderMatching : public SamplePublisherGeocoder
{
};

struct GeocoderCase
{
    const char *query;
    const char *sameAs;      // the address whose place it finds; null: it finds nothing
};

TEST_P(SamplePublisherGeocoderMatching, AQueryFindsTheAddressItNames_AndNothingItDoesNot)
{
    const GeocoderCase cases[] = {
        // Letter case, punctuation, spacing and the usual abbreviations do not matter.
        {"1200 4TH AVE. seattle wa 98101", "1200 4th Avenue, Seattle, WA 98101"},
        {"  1200 4th   avenue,Seattle , Washington ", "1200 4th Avenue, Seattle, WA 98101"},
        {"800 Southwest Broadway, Portland, Oregon", "800 SW Broadway, Portland, OR 97205"},
        {"500 108th Ave N.E., Bellevue", "500 108th Avenue NE, Bellevue, WA 98004"},
        {"233 S. Wacker Dr., Chicago, IL", "233 South Wacker Drive, Chicago, IL 60606"},
        // A city is the city, not a house in it; a street without a number is the street.
        {"seattle", "Seattle"},
        {"Seattle, WA, USA", "Seattle"},
        {"4th Avenue, Seattle", "4th Avenue, Seattle, WA 98101"},
        // A building by its name.
        {"harbour depot", "Harbour Depot"},
        // What the list does not hold is not found, not taken for its city.
        {"1201 4th Avenue, Seattle, WA 98101", nullptr},
        {"1200 5th Avenue, Seattle, WA 98101", nullptr},
        {"1200 4th Avenue, Boston, MA", nullptr},
        {"Atlantis", nullptr},
        {"", nullptr},
        {",;.", nullptr},
    };
    for (const GeocoderCase &c : cases) {
        const QJsonArray found = search(QString::fromUtf8(c.query));
        if (!c.sameAs) {
            EXPECT_TRUE(found.isEmpty()) << c.query << " found " << text(found.first().toObject(), "display_name").toStdString();
            continue;
        }
        const QJsonArray expected = search(QString::fromUtf8(c.sameAs));
        ASSERT_EQ(expected.size(), 1) << c.sameAs;
        ASSERT_EQ(found.size(), 1) << c.query;
        EXPECT_EQ(text(found.first().toObject(), "display_name"), text(expected.first().toObject(), "display_name")) << c.query;
        EXPECT_EQ(text(found.first().toObject(), "lat"), text(expected.first().toObject(), "lat")) << c.query;
    }
    // Two addresses of one city are two places.
    const QJsonArray library = search(QStringLiteral("1200 4th Avenue, Seattle, WA 98101"));
    const QJsonArray market = search(QStringLiteral("1501 Pike Place, Seattle, WA 98101"));
    ASSERT_EQ(library.size(), 1);
    ASSERT_EQ(market.size(), 1);
    EXPECT_NE(text(library.first().toObject(), "lon"), text(market.first().toObject(), "lon"));
}

INSTANTIATE_TEST_SUITE_P(Sample, SamplePublisherGeocoderMatching, ::testing::Values("samples/publisher"));

} // namespace
