#pragma once
// The program's one loop, on one thread: a game tick, a pass of the window,
// the chosen menu command, the dialogs that the Game's flags ask for, and F1.
// A modal dialog runs inside a pass, so no tick happens while it is open.

#include "app/WebPages.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vk {

class Game;
class MainWindow;
class SettingsStore;

inline constexpr const char* playTimeSetting = "time";
inline constexpr const char* instructionsShownSetting = "hasDisplayedInstructions";
inline constexpr const char* lastLoginSetting = "lastLogin";
// The longest user name that the score form holds.
inline constexpr std::size_t maxUserNameLength = 131;

// The modal dialogs of the program; each returns when its dialog has closed.
class ProgramDialogs {
public:
    virtual ~ProgramDialogs() = default;
    virtual void showText(int selector) = 0;
};

// A stored login name as the score form takes it. A longer name than the
// form holds is left out rather than cut: a shortened e-mail address would
// be somebody else's, or nobody's.
std::string userNameFromLogin(const std::optional<std::string>& stored);

class MainLoop {
public:
    struct Parts {
        Game& game;
        MainWindow& window;
        SettingsStore& settings;
        ProgramDialogs& dialogs;
        PageOpener& pages;
        WebSettings web;
        // The play time of every World of this run, in milliseconds.
        std::function<std::uint32_t()> playTime;
    };

    explicit MainLoop(Parts parts);

    // Reads the stored values; at the first start, asks for the rules.
    void startUp();
    // Passes until the window asks to quit.
    void run();
    void pass();

    std::uint32_t storedPlayTime() const { return stored; }
    int textSelector() const { return selector; }
    const std::string& userName() const { return loginName; }

private:
    void carryOut(std::uint16_t command);
    void openPage(const std::string& address) { parts.pages.open(address); }

    Parts parts;
    std::uint32_t stored = 0;
    int selector = 0;
    std::string loginName;
};

} // namespace vk
