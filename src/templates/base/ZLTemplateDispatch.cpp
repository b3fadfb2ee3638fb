/*
 * Keeps process-wide factories and calls them to make screens, so that callers need not know the
 * screen classes. Pages are looked up by the template's type, while the two kinds of row detail
 * and the person card have a single slot each. Registration has to come before the first request,
 * since a missing factory simply yields an empty reference. Nothing here locks, so registering and
 * asking belong on one thread.
 */
#include "templates/base/ZLTemplateDispatch.h"

#include "Model/CoreData/ZLTemplate.h"

#include <QHash>

namespace {

// A static inside the function exists from its first use, so a library may register during
// start-up whatever the order of static initialisation.
QHash<QString, ZLTemplateDispatch::Factory> &pageFactories()
{
    static QHash<QString, ZLTemplateDispatch::Factory> factories;
    return factories;
}

ZLTemplateDispatch::DetailFactory &detailFactory()
{
    static ZLTemplateDispatch::DetailFactory factory;
    return factory;
}

ZLTemplateDispatch::DetailFactory &xibDetailFactory()
{
    static ZLTemplateDispatch::DetailFactory factory;
    return factory;
}

} // namespace

namespace ZLTemplateDispatch {

// Replaces the factory set before; an empty function clears the slot.
void registerXibDetailFactory(DetailFactory factory)
{
    xibDetailFactory() = std::move(factory);
}

kit::Ref<TabContainerViewController> xibDetailForGridAndRow(const platform::store::Ref<ZLTemplate> &grid,
                                                            const platform::store::Ref<ZLDIRow> &row)
{
    if (!grid || !xibDetailFactory())
        return {};
    return xibDetailFactory()(grid, row);
}

void registerDetailFactory(DetailFactory factory)
{
    detailFactory() = std::move(factory);
}

kit::Ref<TabContainerViewController> detailForGridAndRow(const platform::store::Ref<ZLTemplate> &grid,
                                                         const platform::store::Ref<ZLDIRow> &row)
{
    // Only the grid is required: a missing row is passed on, so the factory has to cope with it.
    // The person card below refuses both.
    if (!grid || !detailFactory())
        return {};
    return detailFactory()(grid, row);
}

namespace {
DetailFactory &personCardFactory()
{
    static DetailFactory factory;
    return factory;
}
} // namespace

void registerPersonCardFactory(DetailFactory factory)
{
    personCardFactory() = std::move(factory);
}

kit::Ref<TabContainerViewController> personCardForPersonsAndRow(const platform::store::Ref<ZLTemplate> &persons,
                                                                const platform::store::Ref<ZLDIRow> &row)
{
    if (!persons || !row || !personCardFactory())
        return {};
    return personCardFactory()(persons, row);
}

const QStringList &dispatchedTypes()
{
    // Each name is its own key, so the screen shared by "Survey" and "DynamicSurvey" has to be
    // registered under both.
    static const QStringList types{
        QStringLiteral("Grid"),        QStringLiteral("SimpleGrid"),     QStringLiteral("Chart"),
        QStringLiteral("PieChart"),    QStringLiteral("ActionCollection"), QStringLiteral("CoverFlow"),
        QStringLiteral("Dashboard"),   QStringLiteral("Map"),            QStringLiteral("DetailedMap"),
        QStringLiteral("Card"),        QStringLiteral("ListCollection"), QStringLiteral("EmployeeDirectory"),
        QStringLiteral("URL"),         QStringLiteral("News"),           QStringLiteral("Survey"),
        QStringLiteral("DynamicSurvey"),
    };
    return types;
}

bool registerPageFactory(const QString &type, Factory factory)
{
    // A refusal leaves an earlier registration in place: "grid" is refused where "Grid" is
    // accepted.
    if (!dispatchedTypes().contains(type, Qt::CaseSensitive) || !factory)
        return false;
    // A second registration for the same type replaces the first.
    pageFactories().insert(type, std::move(factory));
    return true;
}

void unregisterPageFactory(const QString &type)
{
    pageFactories().remove(type);
}

kit::Ref<TabContainerViewController> pageForTemplate(const platform::store::Ref<ZLTemplate> &modelObject)
{
    if (!modelObject)
        return {};
    const QString type = modelObject->type();
    const auto found = pageFactories().constFind(type);
    if (found == pageFactories().constEnd())
        return {};
    // Callable without a check, because registerPageFactory lets no empty factory into the table.
    return found.value()(modelObject);
}

} // namespace ZLTemplateDispatch
