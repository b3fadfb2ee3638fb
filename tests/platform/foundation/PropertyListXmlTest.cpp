// The XML form's own reader against the libplist path it replaced: every list in the tree, lists
// written from random values, and hand-written lists at the edges of what libplist reads.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyList_p.h"
#include "tests/platform/foundation/PropertyListReadersAgree.h"

#include "tests/support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <random>

using platform::Error;
using platform::PropertyList;
using tests::propertylist::readersDisagree;

// The walk hands each file it selects to readersDisagree, whose answer is empty when the two
// readers agree and otherwise becomes the failure text. A list added to one of these folders is
// thus tested without being named here.
TEST(PropertyListXml, EveryListInTheTree_ReadsAsThroughLibplist)
{
    // These two guard against a walk that finds nothing. Without them a wrong source path would
    // leave the loop without a single comparison, and the test would still pass.
    int lists = 0;
    bool appearance = false;
    for (const char *folder : {"resources", "samples", "tests", "fuzz/corpus/property_list", "fuzz/regressions/property_list"}) {
        // Files in the two property_list folders are taken whatever their names are, while the
        // other folders give only names that end in .plist. For "fuzz/corpus/property_list" this
        // is true, for "samples" it is false.
        const bool everyFile = QByteArray(folder).contains("property_list");
        // An iterator over a folder that does not exist yields no entries and reports no error, so
        // a renamed folder can show only through the two checks at the end.
        QDirIterator it(tests::sourcePath(QString::fromLatin1(folder)), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The comparison is case-sensitive: outside the property_list folders a name ending in
            // .PLIST is passed over.
            if (!everyFile && !path.endsWith(QLatin1String(".plist")))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QByteArray data = file.readAll();
            // Binary lists are told by their first eight bytes and not by their names. They are
            // left out before the counting below, so a binary file can satisfy neither lists nor
            // appearance.
            if (data.startsWith("bplist00"))
                continue;
            // An expectation rather than an assertion, so that one run reports every file the
            // readers disagree on and not just the first.
            EXPECT_EQ(readersDisagree(data), QString()) << path.toStdString();
            ++lists;
            // The leading slash makes the whole file name match; a longer name with the same
            // ending does not count.
            appearance = appearance || path.endsWith(QLatin1String("/AppearancePlistDefault.plist"));
        }
    }
    // The bound is a minimum. Adding lists needs no change here, but removing some, or converting
    // them to the binary form, can bring the count below 15.
    EXPECT_GE(lists, 15);
    EXPECT_TRUE(appearance);
}

namespace {

// Builds trees of values from a single generator. Each draw advances the state that all later
// draws use, so adding, dropping or reordering one changes the values that follow it, and a
// failure seen under an earlier index may then move or vanish.
class RandomValues
{
public:
    explicit RandomValues(unsigned seed) : m_random(seed) {}

    // Depth is 0 for the value asked for from outside and grows by one for each container entered,
    // which is what ends the recursion.
    QVariant value(int depth)
    {
        // Below depth 4 the draw is 0 to 8: 7 gives a list, and 8 falls to the default and gives a
        // map. At depth 4 it is 0 to 6, so only plain values remain. A tree therefore has at most
        // four containers inside one another, with plain values at the bottom.
        switch (pick(depth < 4 ? 9 : 7)) {
        case 0: return bool(pick(2));
        // The generator gives 32 unsigned bits, so this is 0 to 4294967295: never negative, but
        // often too large for a signed 32-bit integer. The next case supplies the small and the
        // negative numbers, from -1000 to 999.
        case 1: return qint64(m_random());
        case 2: return qint64(pick(2000)) - 1000;
        case 3: return real();
        case 4: return text();
        case 5: {
            QByteArray data;
            // The length is drawn once, when the loop starts, and is 0 to 39 bytes. That covers
            // empty data and all three remainders modulo 3, which decide how much padding Base64
            // needs.
            for (int i = pick(40); i > 0; --i)
                data.append(char(m_random()));
            return data;
        }
        // The offset spans the signed 32-bit range around the start of 2001, which gives dates
        // from 1932-12-13T20:45:52Z to 2069-01-19T03:14:07Z. The hand-written date cases go past
        // these ends.
        case 6:
            // Whole seconds: the XML form keeps no more.
            return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc())
                .addSecs(qint64(std::uniform_int_distribution<qint64>(INT32_MIN, INT32_MAX)(m_random)));
        case 7: {
            QVariantList list;
            // Zero to five elements, so empty lists occur as well. Each element is drawn one level
            // deeper.
            for (int i = pick(6); i > 0; --i)
                list.append(value(depth + 1));
            return list;
        }
        default: {
            QVariantMap map;
            // Two draws may give the same key, the empty one above all, and insert then replaces
            // the earlier value. The map can thus be smaller than the number drawn, and the list
            // written from it has no duplicate keys; those are left to the hand-written cases.
            for (int i = pick(6); i > 0; --i)
                map.insert(text(), value(depth + 1));
            return map;
        }
        }
    }

private:
    // Gives 0 to count - 1, so count must be above zero: a remainder by zero is undefined. With 20
    // drawn, pick(9) gives 2. The cast keeps the whole calculation unsigned, so that the remainder
    // cannot be negative.
    int pick(int count) { return int(m_random() % unsigned(count)); }

    // Four kinds of number with equal chances, because evenly spread values alone would hardly
    // reach very small magnitudes, short decimal forms or a signed zero.
    double real()
    {
        switch (pick(4)) {
        case 0: return std::uniform_real_distribution<double>(-1e6, 1e6)(m_random);
        // Eighths from 0 to 12.375 are exact in binary and have short decimal forms; 99 / 8, for
        // example, is exactly 12.375.
        case 1: return double(pick(100)) / 8;
        // The exponent runs from -1000 to 999 and the fraction stays within -1 and 1, so the
        // result can be huge or tiny but cannot overflow to infinity, as a double reaches almost 2
        // to the power 1024.
        case 2: return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(m_random), pick(2000) - 1000);
        // Negative zero compares equal to zero, so it has to be produced on purpose; the other
        // kinds would give it by chance at best.
        default: return -0.0;
        }
    }

    // Strings are put together from whole pieces and not from random code units. A character
    // outside the basic plane thus keeps both of its surrogates, and markup appears far more often
    // than chance would allow.
    QString text()
    {
        // Six units are just enough for the longest piece, "&amp;" with its terminator; a longer
        // one needs a wider table. The pieces also combine: "&", "#", "7" and ";" in a row spell
        // "&#7;", which as plain text must not be mistaken for an entity. U+0000 cannot be a
        // piece, because fromUtf16 stops at it.
        static const char16_t pieces[][6] = {u"a", u"Z", u"7", u" ", u"&", u"<", u">", u"\"", u"'", u";", u"#",
                                             u"\u00e9", u"\u4e2d", u"\U0001F600", u"\t", u"\n", u"\r", u"\u0001",
                                             u"]]>", u"<!--", u"&amp;"};
        QString text;
        // Zero to eleven pieces. With none the string is empty, both as a value and as a key of a
        // map.
        for (int i = pick(12); i > 0; --i)
            text += QString::fromUtf16(pieces[pick(int(std::size(pieces)))]);
        return text;
    }

    // Used by reference by every distribution above; a copy would repeat the same numbers.
    std::mt19937 m_random;
};

} // namespace

// Writes each random value with the project's own writer, then has both readers read the result.
// This reaches combinations of nesting, escaping and number forms that nobody would write by hand.
TEST(PropertyListXml, ListsWrittenFromRandomValues_ReadAsThroughLibplist)
{
    // A fixed seed makes a failure repeatable on the same toolchain, and the index printed with it
    // finds the value again. The standard fixes the generator's sequence but not the algorithms of
    // the distributions, so another standard library may give other values.
    RandomValues random(20261228);
    for (int i = 0; i < 400; ++i) {
        const QVariant value = random.value(0);
        Error error;
        const QByteArray xml = PropertyList::toData(value, PropertyList::Format::Xml, &error);
        // An assertion, because without a written list the comparison below would say nothing
        // about this value.
        ASSERT_FALSE(error) << i << " " << error.localizedDescription().toStdString();
        // The readers are compared with each other and not with value, which is not passed on.
        // This checks how the list is read, not whether the writer kept everything.
        EXPECT_EQ(readersDisagree(xml), QString()) << i << "\n" << xml.toStdString();
    }
}

namespace {

// One hand-written input. It carries no expected result, since the expectation is whatever
// libplist makes of the input.
struct Case
{
    // Only the pointer is kept, so the text must outlive the test run, as the string literals in
    // the table do.
    const char *name;
    // Made from C strings, which end at the first zero byte. A raw NUL therefore cannot be written
    // in the table as it stands; it appears there only as the entity "&#0;".
    QByteArray input;
};

// GoogleTest finds this function through the namespace of Case, so the two must stay together.
// Without it the parameter would be printed as raw bytes instead of by its name.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// Adds only the outer element, with no XML declaration or document type, so a case that needs
// something in front puts it there itself. The body goes in as it is, without escaping, which lets
// a case break the markup on purpose.
QByteArray plist(const QByteArray &body)
{
    return "<plist>" + body + "</plist>";
}

} // namespace

// Has no state of its own; it gives the table below its parameter type and its suite name.
// Generated test names end in the position of the case, so a case inserted in the middle renumbers
// those after it.
class PropertyListXmlEdges : public ::testing::TestWithParam<Case>
{
};

TEST_P(PropertyListXmlEdges, ReadAsThroughLibplist)
{
    // On failure the raw input is printed beside the difference, since the name of a case does not
    // show the exact bytes.
    EXPECT_EQ(readersDisagree(GetParam().input), QString()) << GetParam().input.toStdString();
}

// Each case is read by both readers; what libplist does with it is what the own reader must do.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyListXmlEdges,
    ::testing::Values(
        // Entities.
        Case{"named entities", plist("<string>&amp;&lt;&gt;&quot;&apos;</string>")},
        Case{"numeric entities", plist("<string>&#65;&#x42;&#X43;&#0065;&#x0041;&#x1F600;&#128;&#1;</string>")},
        Case{"numeric entity with a sign or spaces", plist("<string>&#+65;&# 65;&#x 41;&#x  +41;&#X0X41;</string>")},
        Case{"named entity known by its first letters", plist("<string>&ampx;&ltxxxxxxxxxxxxxxxx;&lt ;</string>")},
        Case{"surrogate as a numeric entity", plist("<string>&#xD800;x</string>")},
        Case{"largest character", plist("<string>&#x10FFFF;</string>")},
        Case{"numeric entity beyond Unicode", plist("<string>&#x110000;</string>")},
        Case{"numeric entity of NUL", plist("<string>&#0;</string>")},
        Case{"negative numeric entity", plist("<string>&#-65;</string>")},
        Case{"numeric entity with trailing letters", plist("<string>&#65a;</string>")},
        Case{"numeric entity of eight characters", plist("<string>&#0000065;&#x000041;</string>")},
        Case{"numeric entity of nine characters", plist("<string>&#00000065;</string>")},
        Case{"hexadecimal entity without digits", plist("<string>&#x;</string>")},
        Case{"decimal entity in C's hexadecimal", plist("<string>&#0x41;</string>")},
        Case{"unknown entity", plist("<string>&foo;</string>")},
        Case{"upper-case entity", plist("<string>&AMP;</string>")},
        Case{"entity without its semicolon", plist("<string>&amp</string>")},
        Case{"ampersand at a text's end", plist("<string>a&</string>")},
        Case{"ampersand alone", plist("<string>a&b</string>")},
        Case{"ampersand before a comment", plist("<string>a &<!---->amp;</string>")},
        Case{"entity in a key", plist("<dict><key>a&amp;b</key><true/></dict>")},
        Case{"entities in numbers and dates stay", plist("<array><integer>&#49;</integer><real>&#49;</real><date>&#50;001-01-02T00:00:00Z</date><data>&#65;&#65;&#65;&#65;</data></array>")},
        Case{"entity declared in the document type", "<!DOCTYPE plist [ <!ENTITY x \"y\"> ]>" + plist("<string>&x;</string>")},
        // CDATA, comments, processing instructions, document types.
        Case{"CDATA in a string", plist("<string>x<![CDATA[a<b>&amp;]]>y&amp;</string>")},
        Case{"CDATA in a number", plist("<integer>1<![CDATA[2]]></integer>")},
        Case{"CDATA between values", plist("<array><![CDATA[x]]><true/></array>")},
        Case{"unterminated CDATA", plist("<string><![CDATA[unterminated</string>")},
        Case{"comments between and inside values", plist("<dict><!----><key>a<!-- c -->b</key><!----><integer>1<!-- x -->2</integer><!----></dict>")},
        Case{"comment closed by its own dashes", plist("<!---><true/>-->")},
        Case{"unterminated comment", plist("<!-- unterminated <true/>")},
        Case{"processing instructions", "<?xml version=\"1.0\"?><?pi?>" + plist("<array><?x?><true/></array>")},
        Case{"processing instruction in a string", plist("<string>a<?pi x?>b</string>")},
        Case{"processing instruction with quotes", "<?x \">\"?><?xml a=\"?>\"?>" + plist("<true/>")},
        Case{"processing instruction with an unclosed quote", "<?xml version=\"1encoding=\"UTF-8\"?>" + plist("<true/>")},
        Case{"processing instruction <?>", "<?><plist><true/></plist>"},
        Case{"document type with an internal subset", "<!DOCTYPE x [ <!ENTITY a \">\"> '>' \"]>\" ]>" + plist("<true/>")},
        Case{"document type whose subset ends at ]>", "<!DOCTYPE x [ <![CDATA[ ]]> ]>" + plist("<true/>")},
        Case{"document type with a quoted >", "<!DOCTYPE x \">\">" + plist("<true/>")},
        Case{"document type with a single-quoted >", "<!DOCTYPE x '>'>" + plist("<true/>")},
        Case{"document type without a closing ]>", "<!DOCTYPE x [ ] >" + plist("<true/>")},
        Case{"document type between values", plist("<array><!DOCTYPE x><true/></array>")},
        Case{"lower-case document type", "<!doctype x>" + plist("<true/>")},
        Case{"unknown declaration", "<!FOO>" + plist("<true/>")},
        // White space, byte order mark, text outside values.
        Case{"white space around values", plist("\r\n\t <string> a </string> ")},
        Case{"vertical tab between values", plist("\v<true/>")},
        Case{"form feed before the list", "\f<plist><true/></plist>"},
        Case{"byte order mark", "\xef\xbb\xbf<plist><true/></plist>"},
        Case{"text before the list", "junk<plist><true/></plist>"},
        Case{"text between values", plist("<array>text<true/></array>")},
        Case{"text after the top value", plist("<true/>") + "trailing <a> </b>"},
        Case{"a second value after the top one", plist("<true/><false/><foo/>")},
        Case{"carriage returns in a string", plist("<string>a\r\nb\rc</string>")},
        Case{"invalid UTF-8", plist("<dict><key>\xc3\xa9\xff</key><string>\xed\xa0\x80 \xfe x\xc3</string></dict>")},
        Case{"control characters", plist("<string>\x01\x1b\x7f</string>")},
        // Empty forms and booleans.
        Case{"empty elements", plist("<array><string/><string></string><key/><array/><dict/><dict></dict><data/><data></data><integer/><real/><date/><date></date></array>")},
        Case{"empty key in a dictionary", plist("<dict><key/><true/></dict>")},
        Case{"key of no characters", plist("<dict><key></key><true/></dict>")},
        Case{"booleans", plist("<array><true/><false/><true></true><true>x <![CDATA[y]]> &foo;</true><true /><false\t/></array>")},
        Case{"boolean holding an element", plist("<true><foo/></true>")},
        Case{"empty plist", "<plist></plist>   "},
        Case{"self-closed plist", "<plist version=\"1.0\"/>    "},
        Case{"top value without a plist element", "  <true/>"},
        Case{"list shorter than eight bytes", "<true/>"},
        // Integers.
        Case{"integers", plist("<array><integer>1</integer><integer>-1</integer><integer>+1</integer><integer> 5 </integer><integer>\n7\n</integer></array>")},
        Case{"integers in other bases", plist("<array><integer>0x10</integer><integer>0X10</integer><integer>-0x10</integer><integer>010</integer><integer>0x</integer><integer>0x-5</integer></array>")},
        Case{"integers at and beyond 64 bits", plist("<array><integer>18446744073709551615</integer><integer>18446744073709551616</integer><integer>-9223372036854775808</integer><integer>-9223372036854775809</integer><integer>9223372036854775808</integer><integer>99999999999999999999999</integer></array>")},
        Case{"integers with other text", plist("<array><integer>1.5</integer><integer>1e3</integer><integer>abc</integer><integer>12abc</integer><integer>--3</integer><integer>- 3</integer><integer></integer></array>")},
        // Reals.
        Case{"reals", plist("<array><real>1.5</real><real> -2.5e3 </real><real>1E-3</real><real>+.5</real><real>5.</real><real>0.1</real><real>4.9406564584124654e-324</real><real>1.7976931348623157e308</real></array>")},
        Case{"reals beyond a double", plist("<array><real>1e400</real><real>-1e400</real><real>1e-400</real></array>")},
        Case{"reals that are not numbers", plist("<array><real>nan</real><real>-nan</real><real>inf</real><real>-Infinity</real><real>abc</real><real></real><real>1.5abc</real><real>1e</real><real>1,5</real></array>")},
        Case{"hexadecimal reals", plist("<array><real>0x1p3</real><real>0x10</real></array>")},
        // Dates.
        Case{"dates", plist("<array><date>2001-01-01T00:00:00Z</date><date>2017-01-05T13:45:00Z</date><date>1970-01-01T00:00:00Z</date><date> 2001-01-02T00:00:00Z </date></array>")},
        Case{"dates at the ends of 32 bits", plist("<array><date>1901-12-13T20:45:52Z</date><date>2038-01-19T03:14:07Z</date><date>2068-01-19T03:14:07Z</date><date>2069-01-19T03:14:08Z</date><date>0001-01-01T00:00:00Z</date></array>")},
        Case{"dates with fields out of range", plist("<array><date>2001-13-01T00:00:00Z</date><date>2001-02-30T00:00:00Z</date><date>2001-01-01T25:00:00Z</date><date>2001-01-01T00:00:61Z</date><date>2001-01-01T00:60:00Z</date><date>2001-00-01T00:00:00Z</date></array>")},
        Case{"dates in other forms", plist("<array><date>2001-01-01T00:00:00</date><date>2001-01-01T00:00:00.5Z</date><date>2001-01-01T00:00:00+01:00</date><date>2001-1-1T0:0:0Z</date><date>2001-01-01 00:00:00Z</date><date>+2001-01-02T00:00:00Z</date><date>20010-01-01T00:00:00Z</date></array>")},
        Case{"dates too short or too long", plist("<array><date>2001-01-01</date><date>   2001-01-02</date><date>2001-01-02T</date><date>garbage</date><date>xxxxxxxxxxx</date><date>2001-01-01T00:00:01Zxxxxxxxxxxx</date><date>2001-01-01T00:00:01Zxxxxxxxxxxxx</date></array>")},
        Case{"dates split by comments and CDATA", plist("<array><date>2001-01<!---->-02T</date><date><!---->2001-01-02T00:00:01Z</date><date> <!---->   2001-01-02</date><date>  <!---->2001-01-02</date><date><![CDATA[   2001-01-02]]></date><date><![CDATA[2001-01-02T05]]>:00:00Z</date><date><![CDATA[]]>2001-01-02T</date></array>")},
        // Data.
        Case{"data", plist("<array><data>QQ==</data><data>QUJD</data><data> Q U J D </data><data>\n\tAAEC/w==\n</data><data>+/+/</data></array>")},
        Case{"data without its padding", plist("<array><data>QQ</data><data>QQ=</data><data>Q</data><data>QUJ</data><data>QUJDQU</data></array>")},
        Case{"data with padding inside", plist("<array><data>QQ==QUJD</data><data>=QUJD</data><data>Q=UJD</data><data>QU=JD</data><data>QUJ=D</data><data>QUJD====</data><data>QQ=xQUJD</data></array>")},
        Case{"data with other characters", plist("<array><data>-_-_</data><data>!!!!</data><data>QU!!JD</data><data>QUJD&amp;</data></array>")},
        Case{"data split by comments and CDATA", plist("<array><data>Q<!---->UJD</data><data><![CDATA[QUJD]]></data><data> <![CDATA[QUJD]]></data><data>\v<![CDATA[QUJD]]></data><data><!---->QUJD</data><data><![CDATA[Q]]>QUJDQUJD</data></array>")},
        // Dictionaries and arrays.
        Case{"duplicate keys", plist("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>")},
        Case{"key without a value", plist("<dict><key>a</key><true/><key>b</key></dict>")},
        Case{"value without a key", plist("<dict><true/></dict>")},
        Case{"key as a value", plist("<dict><key>a</key><key>b</key><key>c</key><key/></dict>")},
        Case{"key as a value, then a value", plist("<dict><key>a</key><key>b</key><true/></dict>")},
        Case{"keyed archive identifier", plist("<dict><key>CF$UID</key><integer>7</integer></dict>")},
        Case{"key in an array", plist("<array><key>a</key><key/></array>")},
        Case{"plist elements inside an array", plist("<array><plist><true/><false/></plist><plist><integer>3</integer></plist></array>")},
        Case{"empty plist element inside an array", plist("<array><plist></plist><true/></array>")},
        Case{"plist element inside a dictionary", plist("<dict><key>a</key><plist><true/></plist></dict>")},
        Case{"plist elements around the value", "<plist><plist version=\"1.0\"><true/></plist></plist>"},
        Case{"nested containers", plist("<array><array/><array></array><dict/><dict><key>k</key><dict/></dict></array>")},
        // Tags.
        Case{"unknown element", plist("<array><foo/><true/></array>")},
        Case{"upper-case element", plist("<TRUE/>")},
        Case{"element of a longer name", plist("<truex/>")},
        Case{"attributes", "<plist version=\"1.0\" x=\">\"><array x=\"<\"><string x=\"/\">a</string></array x=\"<\"></plist>"},
        Case{"attributes in single quotes", plist("<string x='>'>a</string>")},
        Case{"self-closed with an attribute", plist("<array><true x/><string x/><array x=\"1\"/ ></array></array>")},
        Case{"slash and space after a name", plist("<array/ ></array>")},
        Case{"slash and more after a name", "<plist/ version=\"1.0\"><true/></plist>"},
        Case{"white space in tags", "<plist\t>\n<array\n>\n<true\n/></array\t></plist >"},
        Case{"white space after a string's end tag's name", plist("<string>a</string\t>")},
        Case{"attribute on a string's end tag", plist("<array><string>a</string x></array>")},
        Case{"white space before a name", plist("< true/>")},
        Case{"white space before an end tag's name", plist("<string>a</ string>")},
        Case{"less-than in a tag", plist("<array x<y></array>")},
        Case{"mismatched end tags", plist("<array><true/></dict>")},
        Case{"end tag of a longer name", plist("<string>a</stringx>")},
        Case{"end tag of a shorter name", plist("<string>a</str>")},
        Case{"end tag before the list", "</foo><plist><true/></plist>"},
        Case{"end tags after the top value", plist("<array><true/></array>") + "</dict></plist>"},
        Case{"greater-than in text", plist("<dict><key>a>b</key><string>a>b</string></dict>")},
        Case{"less-than in text", plist("<string>a<b</string>")},
        // Truncation.
        Case{"truncated in a tag", plist("<integer>5</integer").chopped(8)},
        Case{"truncated in a text", "<plist><string>5"},
        Case{"truncated in an array", "<plist><array><true/>"},
        Case{"truncated after the top value", "<plist><integer>5</integer>"},
        Case{"truncated in an attribute", "<plist x=\""}));

// Here the expected values are written out, because libplist cannot serve as the model for these
// inputs.
TEST(PropertyListXml, ValueAfterATopEmptyContainer_IsNotReadIntoIt)
{
    // libplist reads what follows a top <dict/> or <array/> into it ([true] here, and a refusal
    // for the text after the dictionary); like every other top value, it ends the list.
    const struct
    {
        QByteArray input;
        // An empty list or map is still a valid QVariant of its own type, unlike the invalid one
        // that stands for a refusal, so an array read as a dictionary would be noticed too.
        QVariant expected;
    } cases[] = {
        {"<array/><true/>", QVariantList()},
        {"<plist><array/></plist><true/>", QVariantList()},
        {"<dict/>this is not a list", QVariantMap()},
        {"<plist><dict/><key>a</key><true/></plist>", QVariantMap()},
    };
    for (const auto &c : cases) {
        Error error;
        const QVariant value = PropertyList::fromData(c.input, &error);
        // What follows the container must not cause a refusal either, even when it is no markup at
        // all, as in the third input.
        EXPECT_FALSE(error) << c.input.toStdString();
        EXPECT_TRUE(tests::propertylist::sameValue(value, c.expected)) << c.input.toStdString();
        // The comparison has to answer empty for these inputs too, so a change to readersDisagree
        // must keep allowing for a top empty container with more behind it.
        EXPECT_EQ(readersDisagree(c.input), QString()) << c.input.toStdString();
    }
}

// The arrays go 300000 deep in about 4.5 MB of text, enough for code that recurses once per level
// to run out of stack. Both paths must therefore refuse before any such structure is built and
// freed.
TEST(PropertyListXml, NestingAfterAnUnclosedProcessingInstruction_IsRefusedByBoth)
{
    // libplist ends "<?>" at its own "?>"; the nesting was once measured as if it ran on to the
    // list's end, and freeing what libplist read then overflowed the stack.
    const QByteArray input = "<?><plist>" + QByteArray("<array>").repeated(300000) + "<true/>"
                             + QByteArray("</array>").repeated(300000) + "</plist>";
    // The path through libplist is called directly as well, since it needs its own refusal: going
    // through fromData alone would not show that it has one.
    for (const bool libplist : {false, true}) {
        Error error;
        const QVariant value = libplist ? platform::propertylist::fromDataThroughLibplist(input, &error)
                                        : PropertyList::fromData(input, &error);
        EXPECT_FALSE(value.isValid()) << libplist;
        EXPECT_EQ(error.code(), PropertyList::ReadError) << libplist;
        // The code alone could come from any failed read. Asking for 512 in the message ties the
        // refusal to its reason, and a change to that number or its wording has to be made here
        // too.
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("512"))) << libplist;
    }
}
