// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/QtStart.h"

#include <cstdio>
#include <cstdlib>

namespace vk {

namespace {

// Qt's warnings while it looks for a window system: the first one is the
// reason a window cannot be opened, and the rest only repeat it.
std::vector<QString>& startWarnings()
{
    static std::vector<QString> warnings;
    return warnings;
}

bool environmentNamesADisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void refuseToStartWithoutAWindow(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        startWarnings().push_back(message);
        return;
    }
    // Qt's fatal message is the same for every cause and advises
    // reinstalling, which never helps here: the player sees the cause.
    QString reason = QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    if (!startWarnings().empty() &&
        (environmentNamesADisplay() || !startWarnings().front().contains(QLatin1String("display"))))
        reason = startWarnings().front().section(QLatin1Char('\n'), 0, 0);
    std::fprintf(stderr,
                 "vindelkast: no window can be opened: %s\n"
                 "vindelkast: start it in a desktop session (DISPLAY or WAYLAND_DISPLAY), or give a -platform that "
                 "is installed\n",
                 qPrintable(reason));
    std::fflush(stderr);
    // Nothing is set up yet that an orderly exit would need to undo, and
    // Qt's half-built application object must not run its destructors.
    std::_Exit(EXIT_FAILURE);
}

// Once a window system is found, the warnings on the way are passed on.
void passOnStartWarnings()
{
    for (const QString& warning : startWarnings())
        std::fprintf(stderr, "%s\n", qPrintable(warning));
    startWarnings().clear();
}

} // namespace

void buildApplication(std::optional<QApplication>& app, QtArguments& arguments)
{
    const QtMessageHandler previousHandler = qInstallMessageHandler(refuseToStartWithoutAWindow);
    app.emplace(arguments.count, arguments.pointers.data());
    qInstallMessageHandler(previousHandler);
    passOnStartWarnings();
}

} // namespace vk
