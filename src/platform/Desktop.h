#pragma once
// Handing web addresses to the desktop's browser. Only an absolute http or
// https address is ever passed on, and only to the desktop service, never
// through a shell: document text must not decide which program runs or
// which local file opens.
#include <QString>
#include <QUrl>

#include <functional>

class TDesktop {
public:
    using Opener = std::function<bool(const QUrl&)>;

    // The address as a web URL: "www." addresses get "http://" in front;
    // anything that is not then an absolute http or https URL with a host
    // (local paths, other schemes, malformed text) gives an invalid QUrl.
    static QUrl WebUrl(const QString& Address);
    // Opens the address when WebUrl accepts it; false when it was refused
    // or the desktop could not open it.
    static bool OpenWebAddress(const QString& Address);
    // Tests replace the desktop service; an empty opener restores it.
    static void SetOpener(Opener O);
};
