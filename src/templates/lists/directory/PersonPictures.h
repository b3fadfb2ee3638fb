#pragma once

#include "templates/base/PageCache.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContactViewModel;

// The directory's pictures of people: a bounded cache keyed by the data row, and the lookups
// running for it, one per key. A row drawn again while its picture loads waits for that load
// instead of starting another; every result is kept, also for a row scrolled away, and a
// missing picture keeps the placeholder. The directory screen and its card own one each.
// Main thread only (the cache itself may be read from any thread).
class PersonPictures : public std::enable_shared_from_this<PersonPictures>
{
public:
    // A few screens of 120-pixel portraits.
    static constexpr int DefaultLimitInKilobytes = 16 * 1024;
    // A lookup that has not answered by then no longer holds others back (the image loader
    // gives no answer at all for an address it refuses).
    static constexpr int StaleLoadMilliseconds = 30000;

    explicit PersonPictures(int limitInKilobytes = DefaultLimitInKilobytes);

    // The picture kept for the person, made from the same picture kind and content.
    std::optional<QImage> picture(const ContactViewModel &model) const;
    void setPicture(const ContactViewModel &model, const QImage &image);
    void removeAllObjects();
    int count() const;

    // Looks the person's picture up through the image service unless a lookup of that key
    // runs; `delivered` gets the result after it is kept. It runs on the main queue, before
    // the call returns for every kind but "URL"; never when the pictures have gone.
    using Delivery = std::function<void(const QImage &image)>;
    void load(const ContactViewModel &model, Delivery delivered);
    int loadsInFlight() const { return int(m_inFlight.size()); }

    static QImage placeholder();

private:
    struct Waiting
    {
        QElapsedTimer started;
        std::vector<Delivery> deliveries;
        quint64 generation = 0;
    };
    void finish(const QString &key, quint64 generation, const PageCacheKey &cacheKey, const QImage &image);
    static PageCacheKey cacheKey(const ContactViewModel &model);

    mutable PageCache m_cache;
    QHash<QString, Waiting> m_inFlight;
    quint64 m_generation = 0;
};

using PersonPicturesRef = std::shared_ptr<PersonPictures>;
