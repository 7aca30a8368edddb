// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's application object for the program: Qt's own options passed on to
// it, and a window system that is missing or cannot be used told to the
// player in one line, where Qt would abort with advice that never helps.

#include <QApplication>

#include <optional>
#include <string>
#include <vector>

namespace vk {

// Keeps Qt's own options (and the program name) for the application object.
struct QtArguments {
    explicit QtArguments(const char* program, const std::vector<std::string>& options) : strings{program}
    {
        strings.insert(strings.end(), options.begin(), options.end());
        for (std::string& s : strings)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
        count = static_cast<int>(strings.size());
    }
    std::vector<std::string> strings;
    std::vector<char*> pointers;
    int count = 0;
};

// Builds `app` from `arguments`, which must outlive it. Without a display,
// or with a platform that is not there, Qt ends the program with a fatal
// error while the object is built; this ends it instead with the cause on
// stderr and status 1. Qt's warnings on the way are passed on once a
// window system is found.
void buildApplication(std::optional<QApplication>& app, QtArguments& arguments);

} // namespace vk
