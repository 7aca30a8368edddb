// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up measurement: the least a Qt program with
// SDL2_mixer sound does before its first picture. It starts SDL's audio and
// opens the mixer, shows a 320 x 400 window and paints it, prints the
// wall-clock time of that first picture as the game's --measure-latency does,
// and ends.

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdio>

namespace {

class Picture final : public QWidget {
public:
    Picture() { resize(320, 400); }

protected:
    bool event(QEvent* event) override
    {
        const bool repaint = event->type() == QEvent::UpdateRequest;
        const bool handled = QWidget::event(event);
        if (repaint && !reported) {
            reported = true;
            const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            std::fprintf(stderr, "minimal: first picture: shown at %lld ms since 1970\n",
                         static_cast<long long>(wall.count()));
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return handled;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(40, 90, 160));
    }

private:
    bool reported = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const bool sound = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) == 0;
    Picture picture;
    picture.show();
    const int status = QApplication::exec();
    if (sound)
        Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return status;
}
