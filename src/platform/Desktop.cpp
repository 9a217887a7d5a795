#include "platform/Desktop.h"

#include <QDesktopServices>

namespace {
TDesktop::Opener& OpenerRef()
{
    static TDesktop::Opener o;
    return o;
}
} // namespace

QUrl TDesktop::WebUrl(const QString& Address)
{
    QString a = Address.trimmed();
    if (a.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) a.prepend(QLatin1String("http://"));
    // Strict parsing: blanks, control characters and other stray bytes make
    // the address invalid instead of being escaped into something else.
    const QUrl url(a, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return QUrl();
    if (url.host().isEmpty()) return QUrl();
    return url;
}

bool TDesktop::OpenWebAddress(const QString& Address)
{
    const QUrl url = WebUrl(Address);
    if (!url.isValid()) return false;
    if (OpenerRef()) return OpenerRef()(url);
    return QDesktopServices::openUrl(url);
}

void TDesktop::SetOpener(Opener O) { OpenerRef() = std::move(O); }
