/*
 * Inserts linked records into the main context of the shared test store and returns references, so
 * that a test can lay out a catalogue in a few lines. The builders chain by taking the owner made
 * before them: an application goes into folder(), a folder into report(), a report into tab().
 * None of them saves, so the records stay pending until the test calls save().
 */
#pragma once

#include "tests/Model/SharedStoreTest.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"

#include "platform/foundation/Dispatch.h"

#include <gtest/gtest.h>

#include <memory>

namespace catalogue {

using platform::store::Ref;

// Builders of small catalogues in a fresh shared store.
class StoreTest : public SharedStoreTest
{
protected:
    static Ref<ZLUser> user(const QString &name = QStringLiteral("ann"))
    {
        Ref<ZLUser> u = main()->insert<ZLUser>();
        u->setUserName(name);
        return u;
    }

    // The identifier doubles as the name. A null owner leaves the application linked to no user,
    // which the selection tests rely on.
    static Ref<ZLApplication> application(const QString &appID, const Ref<ZLUser> &owner = {}, bool isDefault = false,
                                          bool isSelected = false)
    {
        Ref<ZLApplication> a = main()->insert<ZLApplication>();
        a->setAppID(appID);
        a->setName(appID);
        a->setIsDefault(isDefault);
        a->setIsSelected(isSelected);
        if (owner)
            a->setUser(owner);
        return a;
    }

    static Ref<ZLFolder> folder(const Ref<ZLApplication> &app, const QString &name, int ordinal)
    {
        Ref<ZLFolder> f = main()->insert<ZLFolder>();
        f->setName(name);
        f->setOrdinal(ordinal);
        f->setApplication(app);
        return f;
    }

    static Ref<ZLReport> report(const Ref<ZLFolder> &in, const QString &reportID, int ordinal, bool hidden = false)
    {
        Ref<ZLReport> r = main()->insert<ZLReport>();
        r->setReportID(reportID);
        r->setName(reportID);
        r->setOrdinal(ordinal);
        r->setIsHidden(hidden);
        if (in)
            r->setFolder(in);
        return r;
    }

    static Ref<ZLDataItem> dataItem(const QString &id, const QString &updateID = {})
    {
        Ref<ZLDataItem> d = main()->insert<ZLDataItem>();
        d->setDataItemID(id);
        // Tests for null, not for empty: the default argument leaves the attribute unset, while an
        // explicit empty string is still written.
        if (!updateID.isNull())
            d->setUpdateID(updateID);
        return d;
    }

    // Makes two records, the tab and the template it shows, and returns the template; the tab is
    // reached again through the report's tabsArray(). T chooses the template kind.
    template <class T = ZLTemplate>
    static Ref<T> tab(const Ref<ZLReport> &of, const QString &templateID, int ordinal)
    {
        Ref<ZLTab> t = main()->insert<ZLTab>();
        t->setOrdinal(ordinal);
        t->setName(templateID);
        t->setReport(of);
        Ref<T> shown = main()->insert<T>();
        shown->setTemplateID(templateID);
        t->setTemplate_(shown.get());
        return shown;
    }

    // Owner is deduced apart from T, so a getter inherited from a base class of T is accepted too.
    template <class T, class Owner>
    static QStringList ids(const QList<Ref<T>> &objects, QString (Owner::*id)() const)
    {
        QStringList result;
        for (const Ref<T> &o : objects)
            result << ((*o).*id)();
        return result;
    }
};

} // namespace catalogue
