/*
 * Checks how Box links are read as plain text, with two tables of cases. One gives the folder
 * identifier and name expected from a link's last segments, the other whether the text counts as a
 * Box link. Each table feeds a parameterized test, so a new row is a new test, and the PrintTo
 * overloads make a failing one show its link.
 */
#include "templates/base/BoxFolderLinks.h"

#include <gtest/gtest.h>

namespace {

using namespace BoxFolderLinks;

// A link and what is expected from it; an empty identifier or name means that the link yields
// none.
struct FolderCase
{
    const char *text;
    const char *identifier;
    const char *name;
};

// Test lines name a case by its link.
void PrintTo(const FolderCase &value, std::ostream *os)
{
    *os << value.text;
}

class BoxFolderSegments : public ::testing::TestWithParam<FolderCase>
{
};

TEST_P(BoxFolderSegments, NameAndIdentifier_FromTheLastSegments)
{
    const FolderCase &c = GetParam();
    // QString compares null and empty as equal, so a row with "" accepts either.
    EXPECT_EQ(boxFolderID(QString::fromUtf8(c.text)), QString::fromUtf8(c.identifier)) << c.text;
    EXPECT_EQ(boxFolderName(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
}

// The marker is a lower-case "f". "0" is the root folder but "00" is not, and a slash after the
// "0" leaves the name empty instead of "Root folder". Percent escapes come back undecoded. The
// marker also needs enough text before it: "x/y/z/w/f/0" gives "0", while "f/0" gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxFolderSegments,
    ::testing::Values(FolderCase{"", "", ""},
                      FolderCase{"https://app.box.com/files/0/f/123/Quarterly", "123", "Quarterly"},
                      FolderCase{"https://app.box.com/files/0/f/0", "0", "Root folder"},
                      FolderCase{"https://app.box.com/files/0/f/123/", "123", ""},
                      FolderCase{"https://app.box.com/files/0/f/0/", "0", ""},
                      FolderCase{"https://app.box.com/folder/123", "", ""},
                      FolderCase{"https://app.box.com/files/0/F/123/Quarterly", "", ""},
                      FolderCase{"https://app.box.com/files/0/f/00", "", ""},
                      FolderCase{"f/0", "", ""},
                      FolderCase{"https://app.box.com/f/0", "", ""},
                      FolderCase{"x/y/z/w/f/0", "0", "Root folder"},
                      FolderCase{"https://app.box.com/files/0/f/12%203/My%20Folder", "12%203", "My%20Folder"},
                      // Three slashes in a row leave one, four leave none.
                      FolderCase{"https:///app.box.com/files/f/1/N", "1", "N"},
                      FolderCase{"https:////app.box.com/f/1/N", "", ""}));

struct HostCase
{
    const char *text;
    bool isBox;
};

// Test lines name a case by its text.
void PrintTo(const HostCase &value, std::ostream *os)
{
    *os << (value.text ? value.text : "");
}

class BoxLinkHost : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(BoxLinkHost, IsValidBoxUrl_LooksForTheHostInTheText)
{
    EXPECT_EQ(isValidBoxUrl(QString::fromUtf8(GetParam().text)), GetParam().isBox) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxLinkHost,
    ::testing::Values(HostCase{"", false}, HostCase{"https://app.box.com/files/0/f/123/Quarterly", true},
                      HostCase{"http://app.box.com/folder/123", true}, HostCase{"app.box.com/files/0/f/0", true},
                      HostCase{"https://acme.app.box.com/files/0/f/0", true},
                      // The host is looked for letter case included.
                      HostCase{"https://APP.Box.com/files/0/f/0", false},
                      HostCase{"https://app.BOX.com/files/0/f/0", false},
                      // A mention of the host anywhere in the text is enough.
                      HostCase{"see app.box.com for the files", true},
                      HostCase{"https://example.org/?next=app.box.com/files/0/f/0", true},
                      HostCase{"ftp://app.box.com/files/0/f/0", true},
                      HostCase{"app.box.co", false}, HostCase{"https://box.com/files/0/f/0", false}));

} // namespace
