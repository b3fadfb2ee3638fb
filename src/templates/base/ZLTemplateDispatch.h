#pragma once

#include "templates/base/TabContainerViewController.h"

#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QString>
#include <QStringList>

#include <functional>

class ZLDIRow;
class ZLTemplate;

// From a tab template's type to the page screen that shows it. The table of types is fixed;
// each page library registers its screen's factory for its type at start-up, and a type whose
// screen is not registered gives no page, as an unknown type does.
namespace ZLTemplateDispatch {

using Factory = std::function<kit::Ref<TabContainerViewController>(const platform::store::Ref<ZLTemplate> &)>;

// The dispatched types in their order; "Survey" and "DynamicSurvey" share one screen.
const QStringList &dispatchedTypes();
// False for a type outside the table (compared exactly, case included).
bool registerPageFactory(const QString &type, Factory factory);
void unregisterPageFactory(const QString &type);
// A new page for the template, or none.
kit::Ref<TabContainerViewController> pageForTemplate(const platform::store::Ref<ZLTemplate> &modelObject);

// The detail screen of one row of a grid template that has no card layout for details, made
// for the template and the row; the list library registers it.
using DetailFactory = std::function<kit::Ref<TabContainerViewController>(const platform::store::Ref<ZLTemplate> &,
                                                                         const platform::store::Ref<ZLDIRow> &)>;
void registerDetailFactory(DetailFactory factory);
// A new detail screen, or none when none is registered.
kit::Ref<TabContainerViewController> detailForGridAndRow(const platform::store::Ref<ZLTemplate> &grid,
                                                         const platform::store::Ref<ZLDIRow> &row);

// The card detail of one row of a grid template whose detail has a card layout; the cards library
// registers it.
void registerXibDetailFactory(DetailFactory factory);
// A new card detail screen, or none when none is registered.
kit::Ref<TabContainerViewController> xibDetailForGridAndRow(const platform::store::Ref<ZLTemplate> &grid,
                                                            const platform::store::Ref<ZLDIRow> &row);
// The card of one person of a directory template, made for the template and the row; the
// directory library registers it.
void registerPersonCardFactory(DetailFactory factory);
// A new card, or none when none is registered or the template or row is missing.
kit::Ref<TabContainerViewController> personCardForPersonsAndRow(const platform::store::Ref<ZLTemplate> &persons,
                                                                const platform::store::Ref<ZLDIRow> &row);

} // namespace ZLTemplateDispatch
