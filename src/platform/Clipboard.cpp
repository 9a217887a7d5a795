/*
 * Reads and writes the system clipboard through Qt, holding no state of its own between calls.
 * Every function first asks SystemClipboard for the clipboard object and gives up with false, null
 * or an empty value when there is none. The metafile and byte writers fill a new QMimeData
 * completely before handing it over, so all its formats replace the old content together.
 */
#include "platform/Clipboard.h"

#include <QBuffer>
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
    // Qt may return null here even when a clipboard exists, hence the second test; the object
    // stays the clipboard's and must not be deleted.
    const QMimeData* m = c ? c->mimeData() : nullptr;
    return m && m->hasImage();
}

QImage ClipboardImage()
{
    QClipboard* c = SystemClipboard();
    return c ? c->image() : QImage();
}

bool SetClipboardMetafile(const QByteArray& Emf, const QImage& Picture)
{
    QClipboard* c = SystemClipboard();
    if (!c) return false;
    // Allocated only after the null check, and never deleted here, because setMimeData takes
    // ownership.
    auto* data = new QMimeData;
    data->setData(EmfMimeType(), Emf);
    // A null picture leaves the metafile as the only format offered.
    if (!Picture.isNull()) {
        // The picture as PNG bytes for other programs, and as an image for
        // this one's own paste.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        Picture.save(&buffer, "PNG");
        data->setData(QStringLiteral("image/png"), png);
        data->setImageData(Picture);
    }
    c->setMimeData(data);
    return true;
}

bool SetClipboardBytes(const QString& Format, const QByteArray& Bytes)
{
    QClipboard* c = SystemClipboard();
    if (!c) return false;
    auto* data = new QMimeData;
    data->setData(Format, Bytes);
    c->setMimeData(data);
    return true;
}

bool ClipboardHasFormat(const QString& Format)
{
    QClipboard* c = SystemClipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    return m && m->hasFormat(Format);
}

QByteArray ClipboardBytes(const QString& Format)
{
    QClipboard* c = SystemClipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    return m ? m->data(Format) : QByteArray();
}

bool SetClipboardText(const QString& Text)
{
    QClipboard* c = SystemClipboard();
    if (!c) return false;
    c->setText(Text);
    return true;
}

bool ClipboardHasText()
{
    QClipboard* c = SystemClipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    return m && m->hasText();
}

QString ClipboardText()
{
    QClipboard* c = SystemClipboard();
    return c ? c->text() : QString();
}
