/*
 * Runs small scripts through the shared JavaScript handler and checks the text results, the logged
 * errors and the reading of script files from the bundle. The handler is one instance for the
 * whole process and keeps its globals, so what one call defines stays visible to later calls and
 * tests. Function names used here therefore need care: a name expected to be unknown must not be
 * defined by another script.
 */
#include "Model/Face/JSHandler.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(JSHandler, CallsAFunctionOfTheScriptWithArgumentsAndGivesTheResultAsText)
{
    JSHandler &js = JSHandler::sharedInstance();
    EXPECT_EQ(&js, &JSHandler::sharedInstance());
    const QString add = QStringLiteral("function add(a, b) { return a + b; } var base = 40;");
    // Numbers arrive as numbers, so 2 + 3 gives 5 and not "23"; the strings of the next call are
    // joined instead.
    EXPECT_EQ(js.jsResult(add, QStringLiteral("add"), {2, 3}), QStringLiteral("5"));
    EXPECT_EQ(js.jsResult(add, QStringLiteral("add"), {QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("ab"));
    // Globals of the first script stay.
    EXPECT_EQ(js.jsResult(QStringLiteral("function more(x) { return base + x; }"), QStringLiteral("more"), {2}), QStringLiteral("42"));
    // With no script text only the call is made, and it finds the add function left by the first
    // script.
    EXPECT_EQ(js.jsResult(QString(), QStringLiteral("add"), {1, 1}), QStringLiteral("2"));
    // The outer list is the argument list, with a single argument: the list of 1 and a map.
    // Wrapping it in a QVariant keeps its two elements from becoming two arguments. Its length is
    // 2 and the map's k is "v", hence "2:v".
    EXPECT_EQ(js.jsResult(QStringLiteral("function size(list) { return list.length + ':' + list[1].k; }"), QStringLiteral("size"),
                          QVariantList{QVariant(QVariantList{1, QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}})}),
              QStringLiteral("2:v"));
}

TEST(JSHandler, ScriptErrorsAreLoggedAndAFailedCallGivesNothing)
{
    JSHandler &js = JSHandler::sharedInstance();
    struct Case
    {
        const char *script;
        const char *function;
        // Messages in the order they are logged; a script that fails to parse does not stop the
        // call, so it leads to two.
        QStringList errors;
    };
    const Case cases[] = {
        // The syntax error while evaluating, then the call of what the script did not define.
        {"function broken( {", "broken", {"SyntaxError", "TypeError: broken is not a function"}},
        {"var notAFunction = 1;", "notAFunction", {"TypeError: notAFunction is not a function"}},
        {"", "neverDefined", {"TypeError: neverDefined is not a function"}},
        {"function thrower() { throw new Error('no'); }", "thrower", {"Error: no"}},
    };
    for (const Case &c : cases) {
        platform::log::Capture log;
        // Tests for null, which is narrower than empty: a function returning an empty text would
        // not pass.
        EXPECT_TRUE(js.jsResult(QString::fromLatin1(c.script), QString::fromLatin1(c.function), {}).isNull()) << c.function;
        const QStringList lines = log.lines().filter(QStringLiteral("JS Error: "));
        // Stops here on a different count, because the loop below pairs lines and expected errors
        // by index.
        ASSERT_EQ(lines.size(), c.errors.size()) << c.function << ": " << log.lines().join('\n').toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].contains(QStringLiteral("JS Error: ") + c.errors[i])) << lines[i].toStdString();
    }
    platform::log::Capture quiet;
    // Without a function name there is no result, and this is not reported as a script error.
    EXPECT_TRUE(js.jsResult(QStringLiteral("1"), QString(), {}).isNull());
    EXPECT_TRUE(quiet.lines().filter(QStringLiteral("JS Error: ")).isEmpty());
}

TEST(JSHandler, ReadsScriptsOfTheBundleByName)
{
    // The bundle path is shared by the whole process, so it is kept to be put back.
    const QString original = platform::Bundle::main().resourcePath();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile script(QDir(folder.path()).filePath(QStringLiteral("sum.js")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The two escaped bytes are the UTF-8 form of one accented letter, which must come back as the
    // single character U+00E9.
    script.write("// \xc3\xa9\nfunction sum(a, b) { return a + b; }\n");
    script.close();
    QFile bad(QDir(folder.path()).filePath(QStringLiteral("bad.js")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // These bytes cannot occur in UTF-8, so the file exists but has no valid text.
    bad.write("\xff\xfe\xfd");
    bad.close();
    platform::Bundle::setMainPath(folder.path());
    const QString text = JSHandler::stringFromJSFile(QStringLiteral("sum"));
    const QString missing = JSHandler::stringFromJSFile(QStringLiteral("nothing"));
    const QString undecodable = JSHandler::stringFromJSFile(QStringLiteral("bad"));
    const QString outside = JSHandler::stringFromJSFile(QStringLiteral("../sum"));
    // Put back before any result is checked. The assertions that can leave the test early all come
    // before the path is changed, so none of them skips this.
    platform::Bundle::setMainPath(original);
    EXPECT_TRUE(text.startsWith(QStringLiteral("// \u00e9")));
    EXPECT_EQ(JSHandler::sharedInstance().jsResult(text, QStringLiteral("sum"), {20, 22}), QStringLiteral("42"));
    EXPECT_TRUE(missing.isNull());
    EXPECT_TRUE(undecodable.isNull());
    EXPECT_TRUE(outside.isNull());
}

} // namespace
