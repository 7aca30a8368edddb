// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/server/WebGameFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace vk::portal {

namespace {

const char* const pageName = "index.html";

struct Kind {
    const char* suffix;
    const char* contentType;
};
// Only these are served: whatever else lies in the folder stays there.
constexpr Kind kinds[] = {
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
};

QByteArray contentHash(const QByteArray& body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(16);
}

} // namespace

WebGameFiles::WebGameFiles(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        for (const Kind& kind : kinds) {
            if (!name.endsWith(QLatin1String(kind.suffix)))
                continue;
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                break;
            File read{file.readAll(), kind.contentType, {}};
            read.hash = contentHash(read.body);
            files.insert(name, read);
            break;
        }
    }
    const auto page = files.find(QString::fromLatin1(pageName));
    if (page == files.end()) {
        files.clear();
        return;
    }
    // The page names each file in quotes ("vindelkast.js"): those names get
    // the file's hash, so that a new build is fetched anew and an old one
    // never asked for again.
    for (auto f = files.cbegin(); f != files.cend(); ++f) {
        if (f.key() == QLatin1String(pageName))
            continue;
        const QByteArray quoted = '"' + f.key().toUtf8() + '"';
        page->body.replace(quoted, '"' + f.key().toUtf8() + "?v=" + f->hash + '"');
    }
    page->hash = contentHash(page->body);
}

std::optional<Reply> WebGameFiles::reply(const QString& path, const QUrlQuery& query,
                                         const QByteArray& ifNoneMatch) const
{
    if (!path.startsWith(QLatin1String(prefix)))
        return std::nullopt;
    QString name = path.mid(static_cast<qsizetype>(std::char_traits<char>::length(prefix)));
    if (name.isEmpty())
        name = QString::fromLatin1(pageName);
    const auto found = files.constFind(name);
    if (found == files.cend())
        return std::nullopt;
    const QByteArray etag = '"' + found->hash + '"';
    Reply reply;
    reply.contentType = found->contentType;
    reply.contentPolicy = contentPolicy;
    reply.headers.append({"ETag", etag});
    // Asked for by its hash: that address never changes its content.
    if (query.queryItemValue(QStringLiteral("v")).toLatin1() == found->hash)
        reply.cacheControl = "public, max-age=31536000, immutable";
    else
        reply.cacheControl = "no-cache";
    if (ifNoneMatch == etag) {
        reply.status = 304;
        return reply;
    }
    reply.body = found->body;
    return reply;
}

} // namespace vk::portal
