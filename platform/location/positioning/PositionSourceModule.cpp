// QtPositioning's sources, fed into the location manager's last fix.
#include "platform/location/PositionSource.h"

#include "platform/foundation/Log.h"

#include <QFile>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>

#include <memory>

namespace {

// Holds one position source at a time and, for a replay, the file it reads. A fix goes from the
// source's signal straight to the handler given to start(); nothing is kept here.
class PositionSourceModule final : public platform::location::PositionSourceInterface
{
public:
    bool start(const QString &nmeaFile, FixHandler handler) override
    {
        // A second start replaces the running source, so two never feed fixes at once.
        stop();
        if (!nmeaFile.isEmpty()) {
            auto file = std::make_unique<QFile>(nmeaFile);
            if (!file->open(QIODevice::ReadOnly)) {
                ZLOG_WARNING(QStringLiteral("The NMEA file cannot be read: %1").arg(file->errorString()));
                return false;
            }
            auto *nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode);
            // The file is owned here before the source gets it: setDevice() takes no ownership,
            // and the file must stay open while the replay reads it.
            m_file = std::move(file);
            nmea->setDevice(m_file.get());
            m_source.reset(nmea);
        } else {
            // Null where the platform has no source, which the check below turns into false.
            m_source.reset(QGeoPositionInfoSource::createDefaultSource(nullptr));
        }
        if (!m_source)
            return false;
        // The source is also the context object, so destroying it drops the connection and the
        // handler copied into it.
        QObject::connect(m_source.get(), &QGeoPositionInfoSource::positionUpdated, m_source.get(),
                         [handler](const QGeoPositionInfo &info) {
                             if (info.isValid() && handler)
                                 handler(info.coordinate().latitude(), info.coordinate().longitude());
                         });
        QObject::connect(m_source.get(), &QGeoPositionInfoSource::errorOccurred, m_source.get(),
                         [](QGeoPositionInfoSource::Error error) { ZLOG(QStringLiteral("Position source error %1").arg(int(error))); });
        m_source->startUpdates();
        return true;
    }

    void stop() override
    {
        if (m_source)
            m_source->stopUpdates();
        // The source goes first, as it still points to the file.
        m_source.reset();
        m_file.reset();
    }

private:
    std::unique_ptr<QGeoPositionInfoSource> m_source;
    std::unique_ptr<QFile> m_file;
};

} // namespace

ZENLARK_MODULE(location, PositionSourceModule)
