/*
 * Saves the shortcut items, loads them at the next start and builds the desktop entry that offers
 * them as actions. The list in use is held by kit::Application; set() writes both files before
 * replacing it, and restore() fills it from the stored file without touching the desktop entry.
 * The launch-argument key links the two directions: it picks the text written after --shortcut and
 * later finds the item for that text, so it must be set before either is done.
 */
#include "platform/app/ShortcutItems.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantList>

namespace platform::app {

namespace {

// A static inside a function is built on first use, so the setters work however early they are
// called. The two settings below are kept likewise, with empty meaning not set.
QString &argumentKey()
{
    static QString key;
    return key;
}

QString &entryPathSetting()
{
    static QString path;
    return path;
}

QString &executableSetting()
{
    static QString path;
    return path;
}

QString argumentOf(const kit::ShortcutItem &item)
{
    const QVariant value = item.userInfo.value(argumentKey());
    // Only text counts: a number under the key gives an empty argument, and such an item gets no
    // action and is never found.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool hasControlCharacter(const QString &text)
{
    // The line and paragraph separators have Unicode categories of their own, so the test for
    // control characters misses them. Arguments are refused rather than cleaned because a changed
    // text would no longer match its item when it comes back.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

// A value of the desktop entry: backslash, newline, tab and carriage return escaped.
QString entryValue(const QString &text)
{
    // A raw newline would end the value and let the rest of a title be read as a new key or group.
    // The text is walked once, so the backslashes added here are not escaped again.
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c.category() == QChar::Other_Control)
            continue;
        else
            out += c;
    }
    return out;
}

// One argument of an Exec line: double-quoted with the reserved characters escaped, and "%"
// doubled so that it is no field code; then escaped as any value of the file.
QString execArgument(const QString &argument)
{
    // Quoting comes first and the file's escaping last, since a reader undoes them in the opposite
    // order. The argument a$b becomes "a\$b" and then "a\\$b" in the file, and 50% becomes "50%%".
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return entryValue(quoted);
}

// These keys are the format of the stored file and must match those in fromMap(); a renamed key
// would leave its field empty for items saved before.
QVariantMap toMap(const kit::ShortcutItem &item)
{
    return {{QStringLiteral("type"), item.type},
            {QStringLiteral("title"), item.localizedTitle},
            {QStringLiteral("subtitle"), item.localizedSubtitle},
            {QStringLiteral("icon"), item.iconTemplateName},
            {QStringLiteral("userInfo"), item.userInfo}};
}

kit::ShortcutItem fromMap(const QVariantMap &map)
{
    kit::ShortcutItem item;
    item.type = map.value(QStringLiteral("type")).toString();
    item.localizedTitle = map.value(QStringLiteral("title")).toString();
    item.localizedSubtitle = map.value(QStringLiteral("subtitle")).toString();
    item.iconTemplateName = map.value(QStringLiteral("icon")).toString();
    item.userInfo = map.value(QStringLiteral("userInfo")).toMap();
    return item;
}


} // namespace

void ShortcutItems::setLaunchArgumentKey(const QString &key)
{
    argumentKey() = key;
}

QString ShortcutItems::launchArgumentKey()
{
    return argumentKey();
}

QString ShortcutItems::storePath()
{
    return QDir(FileLocations::dataFolder()).filePath(QStringLiteral("ShortcutItems.plist"));
}

QString ShortcutItems::desktopEntryPath()
{
    if (!entryPathSetting().isEmpty())
        return entryPathSetting();
    return QDir(FileLocations::dataFolder()).filePath(QStringLiteral("zenlark.desktop"));
}

void ShortcutItems::setDesktopEntryPath(const QString &path)
{
    entryPathSetting() = path;
}

void ShortcutItems::setExecutablePath(const QString &path)
{
    executableSetting() = path;
}

void ShortcutItems::set(std::vector<kit::ShortcutItem> items)
{
    QVariantList list;
    for (const kit::ShortcutItem &item : items)
        list.append(toMap(item));
    const QByteArray data = PropertyList::toData(list, PropertyList::Format::Xml);
    // An empty result counts as a failure, so the stored file is not replaced by nothing. A failed
    // write is only logged, and the new items still take effect in this process.
    if (data.isEmpty() || !FileLocations::writeAtomically(storePath(), data))
        ZLOG_WARNING(QStringLiteral("The home-screen shortcuts could not be kept"));

    const QString executable = executableSetting().isEmpty() ? QCoreApplication::applicationFilePath() : executableSetting();
    if (!FileLocations::writeAtomically(desktopEntryPath(), desktopEntry(items, executable).toUtf8()))
        ZLOG_WARNING(QStringLiteral("The desktop entry could not be written"));

    // Moved last, because the desktop entry above is still built from the list.
    kit::Application::shared().setShortcutItems(std::move(items));
}

std::vector<kit::ShortcutItem> ShortcutItems::items()
{
    return kit::Application::shared().shortcutItems();
}

void ShortcutItems::restore()
{
    // Without a readable file the list stays empty and replaces whatever the application object
    // held.
    std::vector<kit::ShortcutItem> items;
    QFile file(storePath());
    if (file.open(QIODevice::ReadOnly)) {
        const QVariant list = PropertyList::fromData(file.readAll());
        for (const QVariant &entry : list.toList())
            if (entry.typeId() == QMetaType::QVariantMap)
                items.push_back(fromMap(entry.toMap()));
    }
    kit::Application::shared().setShortcutItems(std::move(items));
}

std::optional<kit::ShortcutItem> ShortcutItems::itemForLaunchArgument(const QString &argument)
{
    // An empty argument would otherwise match the first item that has none. When two items share
    // an argument, the earlier one is returned.
    if (argument.isEmpty() || argumentKey().isEmpty())
        return std::nullopt;
    for (const kit::ShortcutItem &item : items())
        if (argumentOf(item) == argument)
            return item;
    return std::nullopt;
}

QString ShortcutItems::desktopEntry(const std::vector<kit::ShortcutItem> &items, const QString &executable)
{
    QStringList actions;
    QString sections;
    int number = 0;
    for (const kit::ShortcutItem &item : items) {
        const QString argument = argumentOf(item);
        // Counted before the skip, so an action's number is the item's place in the list: if the
        // second of three has no argument, the actions are shortcut-1 and shortcut-3.
        ++number;
        if (argument.isEmpty() || hasControlCharacter(argument))
            continue;
        const QString action = QStringLiteral("shortcut-%1").arg(number);
        actions.append(action);
        // All four texts go into one arg() call, which replaces the markers in a single pass. With
        // chained calls a title holding "%4" would itself be filled in.
        sections += QStringLiteral("\n[Desktop Action %1]\nName=%2\nExec=%3 --shortcut %4\n")
                        .arg(action, entryValue(item.localizedTitle), execArgument(executable), execArgument(argument));
    }
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Zenlark\nExec=%1\n").arg(execArgument(executable));
    if (!actions.isEmpty())
        entry += QStringLiteral("Actions=%1;\n").arg(actions.join(QLatin1Char(';')));
    // The action groups come last, because the Actions key has to stand inside the [Desktop Entry]
    // group.
    return entry + sections;
}

} // namespace platform::app
