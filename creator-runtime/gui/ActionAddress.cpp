#include "ActionAddress.h"

#include "BitmapImage.h"
#include "IniText.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <iterator>

namespace {

// Whether the text begins with a scheme ("mailto:", "file:", "C:"): letters,
// digits, "+", "-" and "." after a first letter, then ":". A host and port
// ("example.com:8080") is no scheme.
bool HasScheme(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    static const QRegularExpression hostAndPort(QStringLiteral("^[^:/?#]+:[0-9]+([/?#]|$)"));
    return scheme.match(text).hasMatch() && !hostAndPort.match(text).hasMatch();
}

// Whether a mail address asks for nothing but what a mail link needs: a
// subject, a body and further recipients. Some mail programs take other
// fields ("attach=~/.ssh/id_rsa") and act on them.
bool MailFieldsOnly(const QUrl& url) {
    static const char* const kFields[] = {"subject", "body", "cc", "bcc"};
    for (const auto& item : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        const QString& name = item.first;
        const auto known = [&](const char* field) { return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0; };
        if (std::none_of(std::begin(kFields), std::end(kFields), known)) return false;
    }
    return true;
}

}  // namespace

QUrl OpenableAddress(const std::string& parameter) {
    QString text = FromStored(initext::Trim(parameter));
    if (text.isEmpty()) return {};
    if (!HasScheme(text)) text.prepend(QStringLiteral("http://"));
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.host().isEmpty() ? QUrl() : url;
    if (scheme == QLatin1String("mailto")) return url.path().isEmpty() || !MailFieldsOnly(url) ? QUrl() : url;
    return {};
}
