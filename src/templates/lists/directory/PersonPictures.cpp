/*
 * Serves pictures from a cache and fills it through the image service. load() enters a lookup in
 * the in-flight table, and finish() stores the answer before telling the callers that wait. A
 * generation number tells the answer of the current lookup from that of a replaced one.
 */
#include "templates/lists/directory/PersonPictures.h"

#include "templates/lists/directory/ContactViewModel.h"

#include "Model/ZLFormats.h"
#include "Model/ZLService.h"

PersonPictures::PersonPictures(int limitInKilobytes) : m_cache(limitInKilobytes) {}

QImage PersonPictures::placeholder()
{
    return ZLFormats::imageNamed(QStringLiteral("employee_other"));
}

// The line break keeps kind "ab" with content "c" apart from kind "a" with content "bc".
PageCacheKey PersonPictures::cacheKey(const ContactViewModel &model)
{
    // The stamp makes a picture kept for other content stale.
    return PageCacheKey{model.pictureKey(), (model.imageType() + QLatin1Char('\n') + model.imageContent()).toUtf8()};
}

std::optional<QImage> PersonPictures::picture(const ContactViewModel &model) const
{
    if (model.pictureKey().isEmpty())
        return std::nullopt;
    return m_cache.object(cacheKey(model));
}

void PersonPictures::setPicture(const ContactViewModel &model, const QImage &image)
{
    if (!model.pictureKey().isEmpty())
        m_cache.setObject(cacheKey(model), image);
}

void PersonPictures::removeAllObjects()
{
    m_cache.removeAllObjects();
}

int PersonPictures::count() const
{
    return m_cache.count();
}

void PersonPictures::load(const ContactViewModel &model, Delivery delivered)
{
    const QString key = model.pictureKey();
    if (key.isEmpty())
        return;
    auto running = m_inFlight.find(key);
    // Up to 29999 ms the caller joins the running lookup; from 30000 ms a new one replaces the
    // entry.
    if (running != m_inFlight.end() && running->started.elapsed() < StaleLoadMilliseconds) {
        if (delivered)
            running->deliveries.push_back(std::move(delivered));
        return;
    }
    Waiting waiting;
    waiting.started.start();
    waiting.generation = ++m_generation;
    if (delivered)
        waiting.deliveries.push_back(std::move(delivered));
    const quint64 generation = waiting.generation;
    // Entered before the service is called: the answer may come within that call, and finish()
    // must find the entry.
    m_inFlight.insert(key, std::move(waiting));
    const PageCacheKey stored = cacheKey(model);
    std::weak_ptr<PersonPictures> weak = weak_from_this();
    ZLService::imageForModelType(model.imageType(), model.imageContent(), placeholder(),
                                 [weak, key, generation, stored](const QImage &image) {
                                     if (auto self = weak.lock())
                                         self->finish(key, generation, stored, image);
                                 });
}

void PersonPictures::finish(const QString &key, quint64 generation, const PageCacheKey &stored, const QImage &image)
{
    // No picture keeps the placeholder, so the row is not looked up again.
    const QImage kept = image.isNull() ? placeholder() : image;
    // An answer from a replaced lookup is still kept; only the deliveries depend on the
    // generation.
    m_cache.setObject(stored, kept);
    auto running = m_inFlight.find(key);
    if (running == m_inFlight.end() || running->generation != generation)
        return;
    // Taken out and the entry erased before a callback runs, so that a callback may call load()
    // again without changing the list being walked.
    std::vector<Delivery> deliveries = std::move(running->deliveries);
    m_inFlight.erase(running);
    // Callers get the answer as it came, possibly null, and not the placeholder kept for it.
    for (Delivery &delivery : deliveries)
        delivery(image);
}
