#pragma once

#include "templates/base/CancelToken.h"

#include <QString>

#include <functional>
#include <memory>

// One of a page's work queues: a serial strand of jobs, first in, first out, that runs on the
// one thread pool all pages share (made on first use), so a report of many tabs does not start a
// thread per queue. Every job is skipped when the page's cancel token is set by the time it would
// start. The page owns the queue and its models reach it weakly; once the page has let it go,
// jobs already queued still drain on the pool (skipped, since the page cancelled them), and
// nobody waits for them on the main thread.
class PageWorkQueue
{
public:
    using Work = std::function<void()>;

    PageWorkQueue(QString label, CancelToken token);
    ~PageWorkQueue();
    PageWorkQueue(const PageWorkQueue &) = delete;
    PageWorkQueue &operator=(const PageWorkQueue &) = delete;

    const QString &label() const;
    const CancelToken &cancelToken() const;

    void async(Work work);

    // `work` runs on the strand, then `apply` on the main queue with its result; neither runs
    // once the token is set (a result made before the page went is dropped, not applied).
    template <class Result>
    void async(std::function<Result()> work, std::function<void(Result)> apply)
    {
        asyncThenMain([work = std::move(work), apply = std::move(apply)]() -> Work {
            auto result = std::make_shared<Result>(work());
            return [apply, result] { apply(std::move(*result)); };
        });
    }

    // Threads of the shared pool: a few, whatever the number of pages.
    static int poolThreadCount();

private:
    void asyncThenMain(std::function<Work()> work);

    struct Strand;
    std::shared_ptr<Strand> m_strand;
};

using PageWorkQueueRef = std::shared_ptr<PageWorkQueue>;
