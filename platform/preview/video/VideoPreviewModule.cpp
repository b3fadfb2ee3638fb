// The entry of the module "video-preview".

#include "platform/preview/VideoPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace {

// Holds no state of its own: each call builds a separate panel whose player, sound output and
// controls are its children, and the lambdas below tie them together through signals.
class QtVideoPlayer : public preview::VideoPlayer
{
public:
    QWidget *newVideoView(const QString &path, QWidget *parent, QString *error) override
    {
        const QFileInfo file(path);
        // Checked before a widget is made, so this failure leaves nothing to clean up.
        if (!file.isFile() || !file.isReadable()) {
            if (error)
                *error = QStringLiteral("The file could not be read.");
            return nullptr;
        }
        auto *panel = new QWidget(parent);
        panel->setObjectName(QStringLiteral("preview-video"));
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 8);
        auto *video = new QVideoWidget(panel);
        auto *message = new QLabel(panel);
        message->setTextFormat(Qt::PlainText);
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        // Hidden until the player reports an error.
        message->hide();
        auto *toggle = new QPushButton(QStringLiteral("Pause"), panel);
        toggle->setObjectName(QStringLiteral("preview-video-toggle"));
        layout->addWidget(video, 1);
        layout->addWidget(message);
        layout->addWidget(toggle, 0, Qt::AlignHCenter);

        // Both belong to the panel: closing the preview stops the sound and lets go of the file.
        auto *player = new QMediaPlayer(panel);
        auto *audio = new QAudioOutput(panel);
        player->setAudioOutput(audio);
        player->setVideoOutput(video);
        // Errors arrive through this signal, possibly after the panel has been returned, so they
        // are shown in place and not through `error`. The player's own text is dropped for a fixed
        // one, and the button is disabled.
        QObject::connect(player, &QMediaPlayer::errorOccurred, message,
                         [message, toggle](QMediaPlayer::Error, const QString &) {
                             message->setText(QStringLiteral("This video cannot be played here."));
                             message->show();
                             toggle->setEnabled(false);
                         });
        // The label follows the player's state and not the clicks, so it also returns to "Play"
        // when the video reaches its end.
        QObject::connect(player, &QMediaPlayer::playbackStateChanged, toggle, [toggle](QMediaPlayer::PlaybackState state) {
            toggle->setText(state == QMediaPlayer::PlayingState ? QStringLiteral("Pause") : QStringLiteral("Play"));
        });
        // Paused and stopped both lead to `play`.
        QObject::connect(toggle, &QPushButton::clicked, player, [player] {
            if (player->playbackState() == QMediaPlayer::PlayingState)
                player->pause();
            else
                player->play();
        });
        // Set after the signals are connected, so an error raised while loading is not missed. The
        // path is made absolute because a relative one would give a relative URL.
        player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
        player->play();
        return panel;
    }
};

} // namespace

ZENLARK_MODULE(video_preview, QtVideoPlayer)
