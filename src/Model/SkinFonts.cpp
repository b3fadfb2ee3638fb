/*
 * Finds the screens' fonts and keeps them in slots. A font of the appearance lists goes through
 * skinFont() and resolveFont(), which read its entry and ask either fontWithName() or the system
 * font; a fixed font goes through fixedFont(), which falls back to a substitute. A lookup by name
 * first calls registerFonts(), because the package's own fonts are unknown to Qt until they are
 * added. The slots are shared under m_mutex, which is released while a font is being looked up.
 */
#include "Model/SkinFonts.h"

#include "Model/AppearancePlistHandler.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/kit/Font.h"
#include "platform/kit/Screen.h"

#include <QFontDatabase>
#include <QMutexLocker>
#include <QSet>

#include <atomic>

namespace {

// Makes names comparable whatever their case and spacing: "Helvetica Neue-Bold" becomes
// "helveticaneue-bold". The hyphen stays, as fontWithName() needs it between family and style.
QString normalizedFontName(const QString &name)
{
    QString normalized = name.toLower();
    normalized.remove(QLatin1Char(' '));
    return normalized;
}

// Sizes are screen points, the layout's unit (see kit/Font.h).
void applySize(QFont &font, qreal size)
{
    // A size of 0, which sizeOf() gives for a missing or unreadable value, leaves the font at the
    // size it came with.
    if (size > 0)
        kit::setFontSize(font, size);
}

// "size" as a number or a numeric text, read in single precision as the lists were written.
qreal sizeOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // Spaces around the number are dropped and the decimal sign is a point in any locale: "
        // 14.5 " gives 14.5, while "14,5" fails and gives 0.
        const float size = value.toString().trimmed().toFloat(&ok);
        return ok ? size : 0;
    }
    bool ok = false;
    const float size = value.toFloat(&ok);
    return ok ? size : 0;
}

QString entryTextOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// The weight that a face's style word stands for, for fonts the system lacks.
QFont::Weight weightOfStyle(const QString &style)
{
    // These are the style words of a font's name, read for the substitute in fixedFont(). The
    // "weight" words of the lists have their own table in weightForFontWeightString(). A word not
    // listed, such as "Regular", gives Normal.
    const QString word = style.toLower();
    if (word == QLatin1String("ultralight"))
        return QFont::ExtraLight;
    if (word == QLatin1String("thin"))
        return QFont::Thin;
    if (word == QLatin1String("light"))
        return QFont::Light;
    if (word == QLatin1String("medium"))
        return QFont::Medium;
    if (word == QLatin1String("bold"))
        return QFont::Bold;
    return QFont::Normal;
}

} // namespace

SkinFonts &SkinFonts::defaultHandler()
{
    // The lambda sets the tablet test before the reference is handed out. As it runs inside a
    // static's initialisation, it runs once, and other threads wait for it to finish.
    static SkinFonts &fonts = [] () -> SkinFonts & {
        static SkinFonts instance(AppearancePlistHandler::defaultHandler());
        // The device is the one the application window stands for.
        instance.setUserInterfaceIdiomIsPad([] { return kit::Screen::main().profile().idiom == kit::UserInterfaceIdiom::Pad; });
        return instance;
    }();
    return fonts;
}

SkinFonts::SkinFonts(AppearancePlistHandler &appearance) : m_appearance(appearance)
{
}

// Adds the package's three icon fonts to Qt and answers whether all are in. A failure does not
// stop the loop, and a later call tries again the fonts that are still lacking.
bool SkinFonts::registerFonts()
{
    // Every lookup of the package's fonts comes through here: once all are in, nothing to do.
    static std::atomic<bool> allRegistered{false};
    // The quick way out without the mutex. The acquire pairs with the release store below, so a
    // thread that sees true also sees the finished registration.
    if (allRegistered.load(std::memory_order_acquire))
        return true;
    static QMutex mutex;
    static QSet<QString> registered;
    QMutexLocker lock(&mutex);
    bool all = true;
    // NewsIcons: the news cards' category icons.
    for (const QString &name : {ZLSymbolsFont::kFontName, ZLFont::kIcoMoonFontName, QStringLiteral("NewsIcons")}) {
        const QString path = platform::Bundle::main().pathForResource(name, QStringLiteral("ttf"), QStringLiteral("fonts"));
        if (path.isEmpty()) {
            ZLOG_ERROR(QStringLiteral("font %1 is missing from the package").arg(name));
            all = false;
            continue;
        }
        // A font added by an earlier, partly failed call is not added to Qt a second time.
        if (registered.contains(path))
            continue;
        // Qt answers a font's id, counted from 0, or -1 when the file cannot be loaded.
        if (QFontDatabase::addApplicationFont(path) < 0) {
            ZLOG_ERROR(QStringLiteral("font %1 cannot be loaded from %2").arg(name, path));
            all = false;
            continue;
        }
        registered.insert(path);
    }
    if (all)
        allRegistered.store(true, std::memory_order_release);
    return all;
}

QStringList SkinFonts::installedFamilies()
{
    registerFonts();
    return QFontDatabase::families();
}

bool SkinFonts::isInstalledFamily(const QString &family)
{
    return installedFamilies().contains(family);
}

// Registers first, so that a QFont made from the returned name can find the symbols' family.
QString ZLSymbolsFont::fontName() const
{
    SkinFonts::registerFonts();
    return kFontName;
}

QFont::Weight SkinFonts::weightForFontWeightString(const QString &weight)
{
    const QString word = weight.toLower();
    if (word == QLatin1String("light"))
        return QFont::Light;
    if (word == QLatin1String("medium"))
        return QFont::Medium;
    if (word == QLatin1String("bold"))
        return QFont::Bold;
    if (word == QLatin1String("semi-bold"))
        return QFont::DemiBold;
    return QFont::Normal;
}

// Looks for an installed face named "Family" or "Family-Style" and answers nothing if there is
// none, leaving any fallback to the caller.
std::optional<QFont> SkinFonts::fontWithName(const QString &name, qreal size)
{
    const QString wanted = normalizedFontName(name);
    if (wanted.isEmpty())
        return std::nullopt;
    const QStringList families = installedFamilies();
    for (const QString &family : families) {
        const QString normalizedFamily = normalizedFontName(family);
        // A cheap filter before the styles are asked for, not yet a match: "helveticaneue-bold"
        // also starts with "helvetica", but no style of that family completes the name, so the
        // loop goes on to "Helvetica Neue".
        if (!wanted.startsWith(normalizedFamily))
            continue;
        const QStringList styles = QFontDatabase::styles(family);
        if (wanted == normalizedFamily) {
            // A family named alone means its upright regular face where it has one.
            QString style = styles.value(0);
            for (const QString &candidate : styles)
                if (candidate.compare(QLatin1String("Regular"), Qt::CaseInsensitive) == 0)
                    style = candidate;
            // The default font's point size is what remains when `size` is 0 or less.
            QFont font = QFontDatabase::font(family, style, QFont().pointSize());
            applySize(font, size);
            return font;
        }
        for (const QString &style : styles) {
            // Styles are normalised as well, so "Semi Bold" of a family matches a name ending in
            // "-SemiBold". The whole name must fit; a partial style is no match.
            if (wanted == normalizedFamily + QLatin1Char('-') + normalizedFontName(style)) {
                QFont font = QFontDatabase::font(family, style, QFont().pointSize());
                applySize(font, size);
                return font;
            }
        }
    }
    return std::nullopt;
}

QFont SkinFonts::systemFontOfSize(qreal size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(weight);
    applySize(font, size);
    return font;
}

void SkinFonts::setUserInterfaceIdiomIsPad(std::function<bool()> isPad)
{
    QMutexLocker lock(&m_mutex);
    m_isPad = std::move(isPad);
}

bool SkinFonts::isPad() const
{
    // Until a test has been set, the device does not count as a tablet.
    return m_isPad && m_isPad();
}

std::optional<QFont> SkinFonts::resolveFont(const QString &key)
{
    // An entry that is not a dictionary counts as missing from its list.
    const QVariant entryValue = m_appearance.valueForKey(AppearancePlistHandler::kFontsKey, key, QMetaType::QVariantMap);
    if (!entryValue.isValid())
        return std::nullopt;
    const QVariantMap entry = entryValue.toMap();
    const QString name = entryTextOf(entry.value(QStringLiteral("name")));
    const qreal size = sizeOf(entry.value(QStringLiteral("size")));
    const QString type = entryTextOf(entry.value(QStringLiteral("type"))).toLower();
    const QString weight = entryTextOf(entry.value(QStringLiteral("weight")));
    if (type == QLatin1String("custom")) {
        // For a custom font the weight is the style part of the face's name: "Open Sans" with
        // "Bold" looks for "Open Sans-Bold". Without either part there is no name to look for.
        if (name.isEmpty() || weight.isEmpty())
            return std::nullopt;
        return fontWithName(name + QLatin1Char('-') + weight, size);
    }
    // The entry's name is ignored here, and a missing or unknown weight gives Normal.
    if (type == QLatin1String("system"))
        return systemFontOfSize(size, weightForFontWeightString(weight));
    return std::nullopt;
}

std::optional<QFont> SkinFonts::skinFont(Slot slot, const char *key, int padSize)
{
    std::optional<QFont> font;
    {
        QMutexLocker lock(&m_mutex);
        font = m_slots[slot];
    }
    if (!font) {
        font = resolveFont(QString::fromLatin1(key));
        // A failed lookup is not kept, so the next read tries again and can succeed once the entry
        // or the font is there.
        if (!font)
            return std::nullopt;
        QMutexLocker lock(&m_mutex);
        m_slots[slot] = font;
    }
    // The slot keeps the list's font; a tablet reads it at its own size every time.
    if (padSize > 0 && isPad())
        applySize(*font, padSize);
    return font;
}

// Unlike skinFont(), this has an answer for any name: the slot's font, the installed face or a
// substitute. The size is applied before the font is kept, and there is no tablet size.
std::optional<QFont> SkinFonts::fixedFont(Slot slot, const char *name, int size)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_slots[slot])
            return m_slots[slot];
    }
    const QString fontName = QString::fromLatin1(name);
    std::optional<QFont> font = fontWithName(fontName, size);
    if (!font) {
        // Helvetica Neue comes with the original platform, rarely with a desktop: ask for it by
        // family and weight and let the font matcher pick the nearest installed face.
        const qsizetype dash = fontName.indexOf(QLatin1Char('-'));
        QFont substitute(QStringLiteral("Helvetica Neue"));
        substitute.setStyleHint(QFont::SansSerif);
        // The word after the first hyphen gives the weight: "HelveticaNeue-Medium" asks for
        // Medium, and a name without a hyphen for Normal.
        substitute.setWeight(dash < 0 ? QFont::Normal : weightOfStyle(fontName.mid(dash + 1)));
        applySize(substitute, size);
        font = substitute;
    }
    QMutexLocker lock(&m_mutex);
    m_slots[slot] = font;
    return font;
}

// Storing nothing empties the slot, so the next read looks the font up again.
void SkinFonts::store(Slot slot, std::optional<QFont> font)
{
    QMutexLocker lock(&m_mutex);
    m_slots[slot] = std::move(font);
}

// The key is a plain Latin-1 literal that skinFont() turns into a QString when its slot is empty.
// The padSize comes from the list's entry, and 0 means no special tablet size.
#define ZL_DEFINE_FONT(getter, setter, key, padSize)                                 \
    std::optional<QFont> SkinFonts::getter() { return skinFont(Slot_##getter, key, padSize); } \
    void SkinFonts::setter(std::optional<QFont> font) { store(Slot_##getter, std::move(font)); }
ZL_SKIN_FONTS(ZL_DEFINE_FONT)
#undef ZL_DEFINE_FONT

#define ZL_DEFINE_FIXED_FONT(getter, setter, name, size)                             \
    std::optional<QFont> SkinFonts::getter() { return fixedFont(Slot_##getter, name, size); } \
    void SkinFonts::setter(std::optional<QFont> font) { store(Slot_##getter, std::move(font)); }
ZL_SKIN_FIXED_FONTS(ZL_DEFINE_FIXED_FONT)
#undef ZL_DEFINE_FIXED_FONT

ZLFont SkinFonts::icoMoonFont()
{
    // Held through the test and the building, so two first readers cannot both create the font.
    QMutexLocker lock(&m_mutex);
    if (!m_icoMoonFont)
        m_icoMoonFont = ZLFont(ZLFont::icoMoonFontName());
    return *m_icoMoonFont;
}

void SkinFonts::setIcoMoonFont(const ZLFont &font)
{
    QMutexLocker lock(&m_mutex);
    m_icoMoonFont = font;
}

// Writes one getter for each glyph, passing the list's code text to unicodeForValue(). The result
// shows as a symbol when drawn in the font that fontName() names.
#define ZL_DEFINE_GLYPH(getter, code) \
    QString ZLSymbolsFont::getter() const { return ZLFormats::unicodeForValue(QStringLiteral(code)); }
ZL_SYMBOL_GLYPHS(ZL_DEFINE_GLYPH)
#undef ZL_DEFINE_GLYPH
