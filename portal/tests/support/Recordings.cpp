// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/tests/support/Recordings.h"

#include "core/demo/InputScript.h"

#include "platform/gzip/GzipStream.h"

#include "resources/EmbeddedResources.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sstream>

namespace vk::portal::testing {

// Prepares recordings as byte arrays and replays them through the game's own parser and embedded
// assets. Failed checks are recorded with EXPECT, so the helpers carry on and return a value.
QByteArray gzipped(const QByteArray& data) { return gzipDeflated(data); }

QByteArray golden(const char* name)
{
    QFile file(QStringLiteral(VK_GOLDEN_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QByteArray replaced(QByteArray text, const QByteArray& from, const QByteArray& to)
{
    // Every occurrence is replaced, not just the first.
    EXPECT_TRUE(text.contains(from)) << from.toStdString();
    return text.replace(from, to);
}

QByteArray lateRecording()
{
    // The seed line is put back after the format line, with three late ranges following it.
    return replaced(golden("knock-out-ghosts.keys"), "# seed: 2\n",
                    "# demo format: 2\n# seed: 2\n# late: 40-90\n# late: 200-201\n# late: 333-520\n");
}

demo::ReplayOutcome replayed(const QByteArray& text)
{
    std::istringstream in(text.toStdString());
    std::string error;
    auto script = demo::InputScript::parse(in, error);
    EXPECT_TRUE(script) << error;
    // EXPECT does not stop the function, so an unparsed script must not be dereferenced.
    if (!script)
        return {};
    return demo::replayRun(*script, embeddedResourceSource());
}

} // namespace vk::portal::testing
