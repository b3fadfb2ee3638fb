#pragma once

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace catalogue {

using platform::store::Ref;

// A fresh store in the test's data folder, made the shared one, with merges switched on.
class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        removeStoreFiles();
        stack = std::make_unique<StoreStack>();
        StoreStack::setShared(stack.get());
        stack->registerCoreDataMergeNotif();
    }

    void TearDown() override
    {
        stack.reset();
        StoreStack::setShared(nullptr);
        removeStoreFiles();
    }

    static void removeStoreFiles()
    {
        const QDir documents(platform::FileLocations::documentsFolder());
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(documents.filePath(QStringLiteral("ZLDatabaseModel.sqlite") + QLatin1String(suffix)));
    }

    static ZLCoreData::ContextRef main() { return ZLCoreData::mainContext(); }

    static void save()
    {
        platform::Error error;
        ASSERT_TRUE(main()->save(&error)) << error.localizedDescription().toStdString();
    }

    static Ref<ZLUser> user(const QString &name = QStringLiteral("ann"))
    {
        Ref<ZLUser> u = main()->insert<ZLUser>();
        u->setUserName(name);
        return u;
    }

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
        if (!updateID.isNull())
            d->setUpdateID(updateID);
        return d;
    }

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

    template <class T, class Owner>
    static QStringList ids(const QList<Ref<T>> &objects, QString (Owner::*id)() const)
    {
        QStringList result;
        for (const Ref<T> &o : objects)
            result << ((*o).*id)();
        return result;
    }

    std::unique_ptr<StoreStack> stack;
};

} // namespace catalogue
