// The report screen's right-hand menu and what its entries do: refresh, raw data, activity
// center, parameters, description, export by screen capture and home; and the mail composer
// the pages ask for.

// Complete types for the guarded view pointers of the headers below.
#include "platform/kit/BlurView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/ZLEmptyStateView.h"
#include <QProgressBar>

#include "report/TemplatesViewController.h"

#include "report/TemplatesPageViewController.h"
#include "report/TemplatesRightMenuViewController.h"

#include "templates/lists/grids/DIGridViewController.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLMap.h"
#include "Model/CoreData/ZLNews.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/mail/MailComposer.h"
#include "platform/preview/DocumentPreviewController.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

// --- The menu ---

void TemplatesViewController::openMenu()
{
    kit::Ref<TemplatesRightMenuViewController> menu = rightMenuForCurrentPage();
    if (!menu)
        return;
    // The anchor is set here, before present; the style and the delegate come from
    // rightMenuForCurrentPage.
    if (kit::PopoverPresentationController *popover = menu->popoverPresentationController()) {
        popover->setBarButtonItem(menuButton());
        popover->setSourceView(menuButton()->customView());
        popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp);
    }
    present(menu, true);
}

// Builds a new menu for each call from the present state: the report decides the two flags, and
// the current page's template supplies the actions and the type. Without a report both flags are
// false; without a template the actions and the type string are empty.
kit::Ref<TemplatesRightMenuViewController> TemplatesViewController::rightMenuForCurrentPage()
{
    auto menu = std::make_shared<TemplatesRightMenuViewController>();
    const int page = getCurrentPage();
    // The page number is checked at both ends before it is used as an index. Asking isViewLoaded
    // avoids creating a page's view merely to close its keyboard.
    if (page >= 0 && page < int(m_pages.size()) && m_pages[size_t(page)]->isViewLoaded())
        kit::keyboard::endEditing(m_pages[size_t(page)]->view());
    menu->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    if (kit::PopoverPresentationController *popover = menu->popoverPresentationController())
        popover->setPopoverDelegate(static_cast<kit::PopoverPresentationControllerDelegate *>(this));
    // Both conditions count: a "Parameterized" report with an empty parameter list leaves the flag
    // false.
    menu->setIsParameterized(m_report && m_report->type() == QLatin1String("Parameterized") && !m_report->parametersArray().isEmpty());
    menu->setHasDescription(m_report && !m_report->reportDescription().isEmpty());
    const platform::store::Ref<ZLTemplate> shown = templateForPage(page);
    // Null entries are dropped along with the actions for other places, as the comparison in the
    // sort below dereferences both sides.
    QList<platform::store::Ref<ZLAction>> actions;
    if (shown)
        for (const platform::store::Ref<ZLAction> &action : shown->actionsArray())
            if (action && action->actionLocation() == QLatin1String("Tab"))
                actions << action;
    // Equal ordinals keep their order from the template: 2, 1, 2 comes out as 1, the first 2, the
    // second 2.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const platform::store::Ref<ZLAction> &a, const platform::store::Ref<ZLAction> &b) { return a->ordinal() < b->ordinal(); });
    menu->setActions(actions);
    menu->setTemplateDelegate(this);
    menu->reloadWithMenuItemsForTemplateType(shown ? shown->type() : QString());
    return menu;
}

// Entries are told apart by their exact, case-sensitive text, so renaming one in the menu means
// renaming it here too. A name not listed does nothing.
void TemplatesViewController::templateRightMenuDidSelectAction(const QString &name)
{
    if (name == QLatin1String("Raw data"))
        showGridViewActionOnPage(getCurrentPage());
    else if (name == QLatin1String("Activity center"))
        launchLogsGrid();
    else if (name == QLatin1String("Refresh"))
        refreshButtonAction();
    else if (name == QLatin1String("Last report"))
        openRecentReport();
    else if (name == QLatin1String("Slicers"))
        launchSlicersPopUp();
    else if (name == QLatin1String("Edit Parameters"))
        openParameterizedScreen();
    else if (name == QLatin1String("Description"))
        showReportDescription();
    else if (name == QLatin1String("Export"))
        screenCaptureButtonAction();
    else if (name == QLatin1String("Home"))
        backButtonAction();
}

// A refresh is a navigation to the report already on show, sent through the same entry as a
// cell's. It names the first tab's template and an empty slicer map, so neither the current page
// nor the slicer selection is handed on. With no report or no tabs the template ID is empty.
void TemplatesViewController::refreshButtonAction()
{
    const QList<platform::store::Ref<ZLTab>> tabs = m_report ? m_report->tabsArray() : QList<platform::store::Ref<ZLTab>>();
    const QString firstTemplateID = !tabs.isEmpty() && tabs.front()->template_() ? tabs.front()->template_()->templateID() : QString();
    // navigationStep reads these keys by name. "refresh" makes it empty the back stack, and a
    // "Parameterized" report then sends its stored parameter values instead of going through
    // RequestParameterizedReport. "navBack" is absent and so reads as false.
    didSelectNavigationItem({{QStringLiteral("openReportID"), m_reportID},
                             {QStringLiteral("openTemplateID"), firstTemplateID},
                             {QStringLiteral("slicersDict"), QVariantMap()},
                             {QStringLiteral("refresh"), true}});
}

// Tries the template kinds in turn. An empty result can mean no template, another kind, or a
// listed kind whose item is empty; showsRawDataForPage settles the question of kind.
platform::store::Ref<ZLDataItem> TemplatesViewController::rawDataItemForPage(int page) const
{
    const platform::store::Ref<ZLTemplate> shown = templateForPage(page);
    // A dynamic_cast of null gives null, so a page without a template falls through to the empty
    // return. The reference in shown has to outlive this plain pointer.
    ZLTemplate *templ = shown.get();
    if (auto *chart = dynamic_cast<ZLChart *>(templ))
        return chart->dataItem();
    if (auto *grid = dynamic_cast<ZLGrid *>(templ))
        return grid->dataItem();
    if (auto *news = dynamic_cast<ZLNews *>(templ))
        return news->dataitem();
    if (auto *map = dynamic_cast<ZLMap *>(templ))
        return map->dataItem();
    if (auto *persons = dynamic_cast<ZLPersons *>(templ))
        return persons->dataItem();
    if (auto *contacts = dynamic_cast<ZLContacts *>(templ))
        return contacts->dataItem();
    return {};
}

// Answers by kind alone, even if the data item is empty. Its kinds must match those of
// rawDataItemForPage: one added there but not here would be stopped by the check in
// showGridViewActionOnPage.
bool TemplatesViewController::showsRawDataForPage(int page) const
{
    ZLTemplate *templ = templateForPage(page).get();
    return dynamic_cast<ZLChart *>(templ) || dynamic_cast<ZLGrid *>(templ) || dynamic_cast<ZLNews *>(templ)
           || dynamic_cast<ZLMap *>(templ) || dynamic_cast<ZLPersons *>(templ) || dynamic_cast<ZLContacts *>(templ);
}

void TemplatesViewController::showGridViewActionOnPage(int page)
{
    if (!showsRawDataForPage(page))
        return;
    // The item is read now rather than in the posted block, so turning the page in between does
    // not change whose data is shown.
    const platform::store::Ref<ZLDataItem> item = rawDataItemForPage(page);
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    platform::dispatch::Queue::main()->async([weak, item] {
        if (auto screen = weak.lock())
            screen->pushRawDataGrid(item);
    });
}

void TemplatesViewController::pushRawDataGrid(const platform::store::Ref<ZLDataItem> &item)
{
    const QString board = QStringLiteral("SharedViewControllers");
    // Checked before the scene is made, so a missing one ends in a warning that names the data
    // item, or an empty string if there is none.
    if (!kit::Storyboard::hasScene(board, QStringLiteral("TemplatesGridVC"))) {
        ZLOG_WARNING(QStringLiteral("the raw data grid is not available (%1)").arg(item ? item->dataItemID() : QString()));
        return;
    }
    kit::Ref<kit::ViewController> grid = kit::Storyboard::storyboardWithName(board)->instantiateViewControllerWithIdentifier(
        QStringLiteral("TemplatesGridVC"));
    if (!grid)
        return;
    // A scene of another class is still pushed, but gets no data item.
    if (auto raw = std::dynamic_pointer_cast<DIGridViewController>(grid))
        raw->setDataItem(item);
    grid->setTitle(QStringLiteral(" "));
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController(grid, true);
}

void TemplatesViewController::showReportDescription()
{
    if (!m_report || m_report->reportDescription().isEmpty())
        return;
    showPlainAlert(QStringLiteral("Report description"), m_report->reportDescription());
}

// --- Export ---

QString TemplatesViewController::screenCaptureFolder()
{
    // The app's own cache folder, readable by the user alone: the capture shows report data.
    const QString folder = QDir(platform::FileLocations::cachesFolder()).filePath(QStringLiteral("Captures"));
    // mkpath also succeeds when the folder already exists. The empty string tells the caller that
    // there is nowhere to write.
    if (!QDir().mkpath(folder))
        return {};
    // On Unix-like systems a folder needs the execute right to be entered; without ExeOwner its
    // owner could not reach the capture inside.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// Works in stages: the view is drawn to an image, encoded in memory, written to disk and then
// previewed. The file is meant to last as long as the preview, whose end calls
// documentInteractionControllerDidEndPreview to remove it.
void TemplatesViewController::screenCaptureButtonAction()
{
    // The navigation controller's view takes in the navigation bar as well as the report.
    QWidget *captured = navigationController() ? navigationController()->view() : view();
    const QImage image = captured->grab().toImage();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString folder = screenCaptureFolder();
    const QString path = folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("ReportCapture.png"));
    // QSaveFile writes to a temporary file and moves it into place on commit, so a failed write
    // leaves no partial picture under the final name. That name is fixed, and a new capture
    // replaces an earlier one.
    QSaveFile file(path);
    bool written = !path.isEmpty() && file.open(QIODevice::WriteOnly);
    if (written) {
        // The rights are narrowed before the bytes go in, so other users cannot read the data
        // while it is being written.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(png);
        // A failed write above is not lost: QSaveFile remembers it and commit returns false.
        // Failing to set the rights on the final path also counts as not written.
        written = file.commit() && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!written) {
        ZLOG_ERROR(QStringLiteral("the capture could not be written"));
        return;
    }
    m_screenCapturePath = path;
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    platform::dispatch::Queue::main()->async([weak, path] {
        auto screen = weak.lock();
        if (!screen)
            return;
        // The platform's document preview of the file: the picture, with its share button to
        // save or open it, and "Done".
        auto preview = std::make_shared<preview::DocumentPreviewController>(path, QStringLiteral("image/png"));
        // The handler holds the screen weakly, so an open preview does not keep it alive.
        preview->setDidEndPreview([weak] {
            if (auto screen = weak.lock())
                screen->documentInteractionControllerDidEndPreview();
        });
        screen->present(preview, true);
    });
}

void TemplatesViewController::documentInteractionControllerDidEndPreview()
{
    if (!m_screenCapturePath.isEmpty() && QFile::exists(m_screenCapturePath))
        QFile::remove(m_screenCapturePath);
    // Cleared whether or not a file was found, so a second call removes nothing.
    m_screenCapturePath.clear();
}

// --- Mail ---

void TemplatesViewController::launchEmail(const QVariantMap &mail)
{
    if (!platform::mail::MailComposer::canSendMail()) {
        showPlainAlert(QStringLiteral("Alert"), QStringLiteral("This device can't send mails or no mail account configured"));
        return;
    }
    platform::mail::Message message;
    const QVariant to = mail.value(QStringLiteral("Email"));
    message.recipients = {to.typeId() == QMetaType::QString ? to.toString() : QString()};
    // A missing key yields an invalid QVariant, whose toString is empty, so the composer can open
    // without a subject or text.
    message.subject = mail.value(QStringLiteral("Subject")).toString();
    message.body = mail.value(QStringLiteral("EmailText")).toString();
    const QVariant attachment = mail.value(QStringLiteral("Attachment"));
    // The attachment is a PNG picture: its name says so.
    if (attachment.typeId() == QMetaType::QByteArray)
        message.attachments = {{attachment.toByteArray(), QStringLiteral("image/png"), QStringLiteral("ZLAttachment.png")}};
    // The result can arrive after the screen has closed: the log lines do not need the screen, the
    // alert does.
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    platform::mail::MailComposer::compose(message, [weak](platform::mail::Result result, const platform::Error &error) {
        switch (result) {
        case platform::mail::Result::Cancelled:
            ZLOG(QStringLiteral("Mail cancelled"));
            return;
        case platform::mail::Result::Sent:
            ZLOG(QStringLiteral("Mail sent"));
            return;
        case platform::mail::Result::Saved:
        case platform::mail::Result::Failed:
            break;
        }
        ZLOG_ERROR(QStringLiteral("Mail failed"));
        // Without an error the reason is empty, and showMailFailure puts its general sentence in
        // its place.
        if (auto screen = weak.lock())
            screen->showMailFailure(error ? error.localizedDescription() : QString());
    });
}

void TemplatesViewController::showMailFailure(const QString &reason)
{
    showPlainAlert(QStringLiteral("Mail failed"), reason.isEmpty() ? QStringLiteral("The mail could not be sent.") : reason);
}
