/*
 * Resolves the screens' colours at first read and keeps them in slots until they are reset or
 * overwritten. A getter goes through cached(), which looks in its slot under the mutex, lets the
 * lock go, runs resolveColor() or builds a fixed colour, then locks again to keep the result. The
 * setters write to the same slots through store(). LoginColors uses both functions for its own
 * slots, so one mutex guards the two objects. That mutex is not recursive: code that holds it must
 * not call a getter, a setter or resetColors().
 */
#include "Model/SkinColors.h"

#include "Model/AppearancePlistHandler.h"
#include "Model/ZLFormats.h"
#include "config/ZLMDMManager.h"

#include <QMutexLocker>

namespace {

// The managed colour key that stands in for a "Colors" key; null for keys without one.
QString managedKeyFor(const QString &key)
{
    if (key == QLatin1String("NavigationBackgroundColor"))
        return ZLMDMColorKeys::kColorNavBackground;
    if (key == QLatin1String("LoginBackGroundColor"))
        return ZLMDMColorKeys::kColorLoginScreenBackground;
    // A null text, which resolveColor() tests for, sends the key straight to the appearance lists.
    return {};
}

QColor fixedColor(int red, int green, int blue, float alpha)
{
    // The 0-255 parts become shares of 1: 87 gives about 0.341 and 255 gives 1. The alpha is a
    // share already.
    return QColor::fromRgbF(float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f, alpha);
}

} // namespace

SkinColors &SkinColors::defaultHandler()
{
    static SkinColors colors(AppearancePlistHandler::defaultHandler(), ZLMDMManager::defaultManager());
    return colors;
}

// LoginColors' constructor is private and open to its friend SkinColors, so std::make_unique could
// not call it. It gets *this before this constructor ends, which works because it just keeps the
// reference.
SkinColors::SkinColors(AppearancePlistHandler &appearance, ZLMDMManager &managedConfiguration)
    : m_appearance(appearance), m_managedConfiguration(managedConfiguration),
      m_loginColors(new LoginColors(*this))
{
}

SkinColors::~SkinColors() = default;

QColor SkinColors::resolveColor(const QString &key)
{
    const QString managedKey = managedKeyFor(key);
    if (!managedKey.isNull()) {
        const QVariant managed = m_managedConfiguration.colorsDict().value(managedKey);
        // A managed text ends the search even when it is no proper hex colour; the lists are then
        // not asked. A managed value of another type falls through to them.
        if (managed.typeId() == QMetaType::QString)
            return ZLFormats::colorWithHexString(managed.toString());
    }
    // A value that is not a text counts as missing from its list.
    const QVariant value = m_appearance.valueForKey(AppearancePlistHandler::kColorsKey, key, QMetaType::QString);
    return ZLFormats::colorWithHexString(value.isValid() ? value.toString() : QString());
}

QColor SkinColors::cached(std::optional<QColor> &slot, const std::function<QColor()> &resolve)
{
    {
        QMutexLocker lock(&m_mutex);
        if (slot)
            return *slot;
    }
    // Resolved outside the lock: the lookups take locks of their own and may log.
    const QColor color = resolve();
    QMutexLocker lock(&m_mutex);
    // Another thread may have filled the slot during resolve(). The colour already there wins, so
    // both callers answer the same one.
    if (!slot)
        slot = color;
    return *slot;
}

void SkinColors::store(std::optional<QColor> &slot, const QColor &color)
{
    QMutexLocker lock(&m_mutex);
    if (color.isValid())
        slot = color;
    else
        slot.reset();
}

// For the entry topBarColor this writes topBarColor(), which resolves "TopBarColor" into
// m_slots[Slot_topBarColor], and setTopBarColor(). QStringLiteral needs the key as a literal,
// which a macro argument can give it.
#define ZL_DEFINE_COLOR(getter, setter, key)                                                     \
    QColor SkinColors::getter()                                                                  \
    {                                                                                            \
        return cached(m_slots[Slot_##getter], [this] { return resolveColor(QStringLiteral(key)); }); \
    }                                                                                            \
    void SkinColors::setter(const QColor &color) { store(m_slots[Slot_##getter], color); }
ZL_SKIN_COLORS(ZL_DEFINE_COLOR)
#undef ZL_DEFINE_COLOR

#define ZL_DEFINE_FIXED_COLOR(getter, setter, red, green, blue, alpha)                               \
    QColor SkinColors::getter()                                                                      \
    {                                                                                                \
        return cached(m_slots[Slot_##getter], [] { return fixedColor(red, green, blue, alpha); });   \
    }                                                                                                \
    void SkinColors::setter(const QColor &color) { store(m_slots[Slot_##getter], color); }
ZL_SKIN_FIXED_COLORS(ZL_DEFINE_FIXED_COLOR)
#undef ZL_DEFINE_FIXED_COLOR

QColor SkinColors::generalTitleColor()
{
    // The grey of the fields' titles above their values: dark enough to read on the cells'
    // white and on the page's grey (a lighter 9F9F9F stood at 2.6:1 on white).
    return cached(m_slots[Slot_generalTitleColor], [] { return ZLFormats::colorWithHexString(QStringLiteral("6A6A6A")); });
}

void SkinColors::setGeneralTitleColor(const QColor &color)
{
    store(m_slots[Slot_generalTitleColor], color);
}

bool SkinColors::isDefaultAppearance()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_isDefaultAppearance)
            return true;
    }
    const bool value = m_appearance.boolForKey(QStringLiteral("DefaultAppearance"));
    QMutexLocker lock(&m_mutex);
    // The || keeps a true that setIsDefaultAppearance() stored while the list was being read
    // without the lock.
    m_isDefaultAppearance = m_isDefaultAppearance || value;
    return m_isDefaultAppearance;
}

void SkinColors::setIsDefaultAppearance(bool value)
{
    QMutexLocker lock(&m_mutex);
    m_isDefaultAppearance = value;
}

bool SkinColors::showsNavSeparator()
{
    return m_appearance.boolForKey(QStringLiteral("NavigationSeparator"));
}

bool SkinColors::showsWaitingBlurEffect()
{
    return m_appearance.boolForKey(QStringLiteral("ShowsWaitingBlurView"));
}

void SkinColors::resetColors()
{
    {
        QMutexLocker lock(&m_mutex);
        // Among these, navBarBackgrounColor alone has a managed key. The other keyed colours are
        // read from the lists again, and the fixed ones, such as newsTitle, lose a colour that was
        // set and return to their constants.
        for (Slot slot : {Slot_containerBackgroundColor, Slot_headerBackgroundColor, Slot_cellTitleColor,
                          Slot_cellSubTitleColor, Slot_cellGeneralTextColor, Slot_cellBackgroundColor,
                          Slot_cellSeparatorColor, Slot_cellSelectedColor, Slot_navBarBackgrounColor,
                          Slot_popoverBackgroundColor, Slot_popupBackgroundColor, Slot_disabledColor,
                          Slot_menuGreyText, Slot_coverFlowBackgroundColor, Slot_coverFlowHeaderBackgroundColor,
                          Slot_mandatoryColor, Slot_topBarColor, Slot_topBarTextColor, Slot_newsSubtitle,
                          Slot_newsTitle})
            m_slots[slot].reset();
    }
    // Called after the block has released m_mutex, because LoginColors::resetColors() locks that
    // same mutex and would otherwise wait for ever.
    m_loginColors->resetColors();
}

#define ZL_DEFINE_LOGIN_COLOR(getter, setter, key)                                                  \
    QColor LoginColors::getter()                                                                    \
    {                                                                                               \
        return m_colors.cached(m_slots[Slot_##getter],                                              \
                               [this] { return m_colors.resolveColor(QStringLiteral(key)); });      \
    }                                                                                               \
    void LoginColors::setter(const QColor &color) { m_colors.store(m_slots[Slot_##getter], color); }
ZL_LOGIN_COLORS(ZL_DEFINE_LOGIN_COLOR)
#undef ZL_DEFINE_LOGIN_COLOR

void LoginColors::resetColors()
{
    // The slots belong to this object, but cached() and store() touch them under the SkinColors
    // mutex, so that is the one to hold here.
    QMutexLocker lock(&m_colors.m_mutex);
    for (std::optional<QColor> &slot : m_slots)
        slot.reset();
}
