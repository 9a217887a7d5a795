#pragma once
// A canvas that records an enhanced metafile: the drawing code that paints
// the screen and the printer also writes EMF pictures (picture export, the
// clipboard's picture of a selection).
//
// The canvas's device is the picture: its size is the frame (0.01 mm)
// at the canvas's resolution. The metafile names a reference device of
// 96 dots per inch. At 96 dots per inch the records are in its pixels;
// at a finer resolution the picture opens with a mapping that scales
// the records down to those pixels, so that thin lines and small text
// keep their precision.
//
// Figures are recorded as paths (a fill, a stroke, or both in one record)
// with pens, brushes and the fill mode as objects and state records; text
// as text records with its font and the advance of every character as the
// font service measures it, so a player sets it where this program does;
// pictures as StretchDIBits (turned or sheared ones under a world
// transform); clipping as clip regions.
#include "platform/Canvas.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

// Record types.
enum TEmrType : std::uint32_t {
    EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_EOF = 14, EMR_SETWINDOWEXTEX = 9, EMR_SETVIEWPORTEXTEX = 11, EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19, EMR_SETROP2 = 20, EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24, EMR_MOVETOEX = 27, EMR_SAVEDC = 33, EMR_RESTOREDC = 34, EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SETWORLDTRANSFORM = 35, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_INTERSECTCLIPRECT = 30,
    EMR_BEGINPATH = 59, EMR_ENDPATH = 60, EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62, EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64, EMR_SETGRAPHICSMODE = 67, EMR_EXTSELECTCLIPRGN = 75, EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84, EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
};

class TEmfCanvas : public TCanvas {
public:
    // Frame: the picture's width and height in 0.01 mm. Dpi: the
    // resolution the drawing is recorded at.
    explicit TEmfCanvas(TSize Frame, int Dpi = 96);
    ~TEmfCanvas() override;

    TSize DeviceSize() const override { return FDeviceSize; }
    int LogPixelsX() const override { return FDpi; }
    int LogPixelsY() const override { return FDpi; }
    TSize Frame() const { return FFrame; }

    // Completes the metafile (header with the final counts and bounds, the
    // end record) and returns its bytes; later drawing is ignored.
    QByteArray Finish();
    // Finish and write the file through an atomic save.
    bool SaveToFile(const QString& FileName, QString* Error = nullptr);

protected:
    void DeviceStroke(const QPainterPath& Path, const TDevicePen& P) override;
    void DeviceFill(const QPainterPath& Path, const TDeviceBrush& B) override;
    void DeviceFillRegion(const TRegion& Rgn, const TDeviceBrush& B) override;
    void DeviceInvertRegion(const TRegion& Rgn) override;
    void DeviceSetPixel(int X, int Y, const QColor& C) override;
    void DeviceImage(const QPointF Target[3], const QImage& Image, TPenMode Mode) override;
    void ClipChanged() override;
    bool KeepsText() const override { return true; }
    void DeviceText(const TDeviceText& Text) override;

private:
    struct TObjectKey {
        int Kind = 0;   // 1 pen, 2 brush, 3 font
        std::vector<std::int64_t> Values;
        QString Name;
        bool operator==(const TObjectKey& O) const = default;
    };
    // An object slot of the device context: the object made for it last
    // (kept while it may be wanted again) and whether it or a stock object
    // is selected.
    struct TSelected {
        TObjectKey Key;
        int Handle = 0;
        bool Selected = false;
        int Stock = -1;
    };

    void Append(const QByteArray& Record);
    void FlushFill();
    void SelectPen(const TDevicePen& P);
    void SelectBrush(const TDeviceBrush& B);
    void SelectFont(const TDeviceText& T);
    void Select(TSelected& Slot, const TObjectKey& Key, const QByteArray& CreateRecordWithoutHandle,
                std::uint32_t CreateType);
    void SelectStock(TSelected& Slot, int Stock);
    void Figure(const QPainterPath& Path, const TDeviceBrush* Fill, const TDevicePen* Stroke);
    int NewHandle();
    void SetRop(TPenMode Mode);
    void SetFillMode(Qt::FillRule Rule);
    void WritePath(const QPainterPath& Path);
    void EndFigure(std::uint32_t Type, const QRectF& DeviceBounds);
    void AddBounds(const QRectF& R);

    TSize FFrame;
    int FDpi;
    TSize FDeviceSize;
    QByteArray FBody;
    int FRecords = 0;
    std::vector<bool> FHandles;   // in use, index 0 reserved
    int FMaxHandle = 0;
    TSelected FPen, FBrush, FFont;
    int FRop = 13;                // R2_COPYPEN
    int FFillMode = 1;            // ALTERNATE
    std::uint32_t FTextColor = 0;
    bool FTextAlignSet = false;
    bool FHasBounds = false;
    QRectF FBounds;
    bool FClipped = false;
    QRegion FClip;
    // A fill held back: when the next call strokes the same path, both go
    // into one record.
    bool FPendingFill = false;
    QPainterPath FPendingPath;
    TDeviceBrush FPendingBrush;
    bool FFinished = false;
    QByteArray FResult;
};
