/*
 * Answers both required data source calls by refusing: refuse() logs, then informs the handler or
 * asserts, and the caller returns an empty result.
 */
#include "ui/ZLTableDataSource.h"

#include "platform/foundation/Log.h"

namespace {

ZLTableDataSource::AssertionHandler &assertionHandler()
{
    static ZLTableDataSource::AssertionHandler handler;
    return handler;
}

} // namespace

void ZLTableDataSource::setAssertionHandler(AssertionHandler handler)
{
    assertionHandler() = std::move(handler);
}

void ZLTableDataSource::refuse(const char *function, int line)
{
    // Logged first, so a release build, where Q_ASSERT_X does nothing, still leaves a trace.
    platform::log::write(platform::log::Level::Error, function, line, NotImplementedMessage);
    // An installed handler replaces the assertion, so execution continues.
    if (const AssertionHandler &handler = assertionHandler()) {
        handler(NotImplementedMessage);
        return;
    }
    Q_ASSERT_X(false, function, "Do not call this implementation!");
}

int ZLTableDataSource::numberOfRowsInSection(kit::TableView *, int)
{
    refuse(__func__, __LINE__);
    return 0;
}

kit::TableViewCell *ZLTableDataSource::cellForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    refuse(__func__, __LINE__);
    return nullptr;
}
