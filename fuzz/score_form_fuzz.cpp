// SPDX-License-Identifier: GPL-3.0-or-later
// What crosses the network in a score registration: the portal's reply as
// the game reads it, and the form as the portal reads it. A form that reads
// is built again from what was read and must read back the same; every
// value decodes back to what was encoded.

#include "core/score/FormBody.h"
#include "core/score/FormEncoding.h"
#include "core/score/ReceivedForm.h"
#include "core/score/Reply.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool sameForm(const vk::ReceivedForm& a, const vk::ReceivedForm& b)
{
    return a.userName == b.userName && a.gameNumber == b.gameNumber && a.password == b.password && a.score == b.score &&
        a.gameTime == b.gameTime && a.lifetimePlayTime == b.lifetimePlayTime && a.speedCount == b.speedCount &&
        a.processorName == b.processorName && a.programChecksum == b.programChecksum &&
        a.programLength == b.programLength;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    vk::interpretReply(text);

    const std::optional<std::string> decoded = vk::decodeValue(text);
    if (vk::decodeValue(vk::encodeValue(text)) != std::string(text))
        std::abort();
    if (decoded && vk::encodeValue(*decoded).size() != text.size())
        std::abort();

    vk::splitBody(text);
    const vk::FormReading reading = vk::readForm(text);
    if (!reading.ok())
        return 0;
    const vk::ReceivedForm& read = reading.form;
    vk::ScoreForm form;
    form.userName = read.userName;
    form.password = read.password;
    form.score = read.score;
    form.gameTime = read.gameTime;
    form.lifetimePlayTime = read.lifetimePlayTime;
    const vk::MachineFacts facts{read.speedCount, read.processorName, {read.programChecksum, read.programLength}};
    const vk::FormReading again = vk::readForm(vk::buildBody(form, facts));
    if (!again.ok() || !sameForm(again.form, read))
        std::abort();
    return 0;
}
