// Moving between the pages of a survey, and starting a new filling.
#include "forms/ZLFormViewController.h"

#include "forms/FormWelcomeView.h"

#include "Model/CoreData/ZLFormModel.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/View.h"

#include <QUuid>

// Picks the footer buttons from the page's position. With three pages, index 0 gives Next, 1 gives
// BackNext and 2 gives BackDone, while a single page gives Done. A count of 0 or an index outside
// the pages gives None, for which the table shows no footer.
ZLFormViewController::FooterKind ZLFormViewController::footerKindForPage(qint64 pageIndex, qint64 pageCount)
{
    if (pageIndex == 0 && pageCount == 1)
        return FooterKind::Done;
    if (pageIndex == 0 && pageCount > 1)
        return FooterKind::Next;
    if (pageIndex > 0 && pageIndex < pageCount - 1 && pageCount > 1)
        return FooterKind::BackNext;
    if (pageIndex > 0 && pageIndex == pageCount - 1 && pageCount > 1)
        return FooterKind::BackDone;
    return FooterKind::None;
}

void ZLFormViewController::next()
{
    changePage(+1);
}

void ZLFormViewController::back()
{
    changePage(-1);
}

void ZLFormViewController::changePage(qint64 step)
{
    // A second tap during the fade would move twice; an index outside the pages has no page.
    if (m_isChangingPage)
        return;
    const qint64 target = m_currentPageIndex + step;
    if (target < 0 || target >= m_pagesViewModels.size())
        return;
    showPage(target, {});
}

void ZLFormViewController::goToUnansweredQuestionOnPage(qint64 page, const kit::IndexPath &indexPath)
{
    if (page < 0 || page >= m_pagesViewModels.size())
        return;
    m_currentPageIndex = page;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Runs after the fade-in, when the new page has been loaded. The index path was worked out
    // before the change, so it is tested against the table as it stands now.
    showPage(page, [weak, indexPath] {
        auto self = std::static_pointer_cast<ZLFormViewController>(weak.lock());
        kit::TableView *table = self ? self->tableView() : nullptr;
        if (!table || indexPath.section < 0 || indexPath.section >= table->numberOfSections() || indexPath.row < 0
            || indexPath.row >= table->numberOfRowsInSection(indexPath.section))
            return;
        table->scrollToRow(indexPath, kit::TableView::ScrollPosition::Top, true);
    });
}

// Out in 0.1 s, back to the top, 0.1 s later the page itself, then in over 0.1 s.
void ZLFormViewController::showPage(qint64 index, std::function<void()> afterFadeIn)
{
    // Stays set through the whole sequence; changePage ignores taps until the last step clears it.
    m_isChangingPage = true;
    // The delayed steps hold the screen weakly. Closing it during the fade ends the sequence at
    // the next step and does not keep the screen alive.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    QPointer<QWidget> screenView = view();
    kit::animate(
        PageFadeDuration, 0, kit::AnimationOptionNone, [screenView] { kit::view::setAlpha(screenView, 0); },
        [weak, index, screenView, afterFadeIn = std::move(afterFadeIn)](bool) {
            auto self = std::static_pointer_cast<ZLFormViewController>(weak.lock());
            if (!self)
                return;
            // Done while the view is faded out, so the jump to the top is not seen.
            if (kit::TableView *table = self->tableView())
                table->setContentOffset(QPoint(0, 0));
            platform::dispatch::Queue::main()->after(PagePauseMilliseconds, [weak, index, screenView, afterFadeIn] {
                auto self = std::static_pointer_cast<ZLFormViewController>(weak.lock());
                if (!self)
                    return;
                // Tested again because the pages may have changed during the pause. The fade-in
                // below runs in either case; otherwise the view would stay invisible and
                // m_isChangingPage would stay set.
                if (index >= 0 && index < self->m_pagesViewModels.size()) {
                    // Index and page must both be set before the reload: the rows come from
                    // m_currentPage and the footer from m_currentPageIndex.
                    self->m_currentPageIndex = index;
                    self->m_currentPage = self->m_pagesViewModels.at(index);
                    self->installPageHeader();
                    if (kit::TableView *table = self->tableView())
                        table->reloadData();
                }
                kit::animate(
                    PageFadeDuration, 0, kit::AnimationOptionNone, [screenView] { kit::view::setAlpha(screenView, 1); },
                    [weak, afterFadeIn](bool) {
                        auto self = std::static_pointer_cast<ZLFormViewController>(weak.lock());
                        if (!self)
                            return;
                        // Cleared before the callback, so that the callback may itself change the
                        // page.
                        self->m_isChangingPage = false;
                        if (afterFadeIn)
                            afterFadeIn();
                    });
            });
        });
}

void ZLFormViewController::resetForm()
{
    // The execution ID goes into the photo names and the submission body, so a new one keeps this
    // filling apart from the last.
    m_executionID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m_currentPageIndex = 0;
    buildViewModels();
    installPageHeader();
    kit::TableView *table = tableView();
    if (table)
        table->reloadData();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Put off to a later turn of the main queue, so that the offset is set after this method has
    // finished its reload.
    platform::dispatch::Queue::main()->async([weak] {
        auto self = std::static_pointer_cast<ZLFormViewController>(weak.lock());
        if (kit::TableView *table = self ? self->tableView() : nullptr)
            table->setContentOffset(QPoint(0, self->m_hasSectionHeader ? ResetOffsetWithHeaders : 0));
    });
    // A survey with a welcome view starts again from it.
    FormWelcomeView *previous = m_welcomeView;
    // If no new welcome view comes back, the old pointer is restored below and the view already
    // there stays in use. Otherwise the old one is taken off the screen before the new one is
    // added.
    m_welcomeView = configureWelcomeView(m_formModelObject);
    if (m_welcomeView) {
        if (previous) {
            kit::view::removeFromSuperview(previous);
            previous->deleteLater();
        }
        kit::view::addSubview(view(), m_welcomeView);
    } else {
        m_welcomeView = previous;
    }
}
