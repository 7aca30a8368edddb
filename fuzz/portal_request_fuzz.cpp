// SPDX-License-Identifier: GPL-3.0-or-later
// What the portal reads from the network: the framing of the requests on a
// connection, which must not depend on how the bytes were split into reads,
// and the url-encoded forms, which must read back what was encoded. (The
// score form's own fields are the score_form target's.)

#include "portal/form/UrlEncodedForm.h"
#include "portal/http/RequestFraming.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using vk::portal::RequestFraming;

RequestFraming::Verdict frameInPieces(std::string_view bytes, std::size_t piece, int& framed)
{
    RequestFraming framing;
    RequestFraming::Verdict verdict = RequestFraming::Verdict::Fine;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        verdict = framing.feed(bytes.substr(at, piece));
    framed = framing.requestsFramed();
    return verdict;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Whole, and in reads of one byte and of a length the input chooses.
    int framedWhole = 0;
    int framedBytewise = 0;
    int framedChosen = 0;
    const auto whole = frameInPieces(bytes, bytes.size() + 1, framedWhole);
    const auto bytewise = frameInPieces(bytes, 1, framedBytewise);
    const auto chosen = frameInPieces(bytes, size > 0 ? 1 + data[0] % 97 : 1, framedChosen);
    if (whole != bytewise || whole != chosen || framedWhole != framedBytewise || framedWhole != framedChosen)
        std::abort();

    const vk::portal::UrlEncodedForm form = vk::portal::parseUrlEncodedForm(bytes);
    if (!form.ok())
        return 0;
    std::string body;
    for (const vk::portal::UrlFormField& field : form.fields)
        body += (body.empty() ? "" : "&") + vk::portal::encodeFormValue(field.name) + "=" +
            vk::portal::encodeFormValue(field.value);
    const vk::portal::UrlEncodedForm again = vk::portal::parseUrlEncodedForm(body);
    if (!again.ok() || again.fields.size() != form.fields.size())
        std::abort();
    for (std::size_t k = 0; k < form.fields.size(); ++k) {
        if (again.fields[k].name != form.fields[k].name || again.fields[k].value != form.fields[k].value)
            std::abort();
    }
    return 0;
}
