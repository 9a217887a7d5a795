#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
QClipboard* SystemClipboard()
{
    // Without an application object there is no clipboard to ask.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}
} // namespace

bool ClipboardHasImage()
{
    QClipboard* c = SystemClipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    return m && m->hasImage();
}

QImage ClipboardImage()
{
    QClipboard* c = SystemClipboard();
    return c ? c->image() : QImage();
}
