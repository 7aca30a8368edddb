// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names for the cases of parameterised tests: CTest shows them, so they must
// be short and the same from build to build (GoogleTest would otherwise print
// a case it cannot show as its raw bytes, addresses and all).

#include <cctype>
#include <string>
#include <string_view>

namespace vk::testsupport {

// "top-left overhang" -> "top_left_overhang": GoogleTest allows letters,
// digits and underscores only.
inline std::string caseName(std::string_view what)
{
    std::string name(what);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// For INSTANTIATE_TEST_SUITE_P: names a case by its field `what`.
struct NameByWhat {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return caseName(info.param.what);
    }
};

} // namespace vk::testsupport
