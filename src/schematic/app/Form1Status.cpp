// The status line: coordinates and zoom as the sheets report them, the
// grid and zoom labels, the snap switches, the angle-snap buttons and the
// previews of the default line and fill.
#include "schematic/app/Form1.h"

#include "platform/Colors.h"
#include "platform/Numerics.h"
#include "schematic/editor/LineDlg.h"
#include "schematic/editor/LuFDlg.h"
#include "schematic/editor/WertEingabeDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <functional>

namespace tavlo {

namespace {

// Value counts tenths of a degree, so 450 reads as 45° and 225 as 22.5° with the decimal sign of
// the locale. Zero and below mean the snap is off; only language 0 gets the German word, every
// other language the English one.
QString AngleCaption(int Value)
{
    if (Value < 1) return Language == 0 ? QStringLiteral("Aus") : QStringLiteral("Off");
    // The 'g' format drops trailing zeros: 900 gives 90, not 90.0. Dividing by 10.0 rather than 10
    // keeps the tenth, so 75 gives 7.5.
    return QLocale().toString(Value / 10.0, 'g', 6) + QChar(0x00B0);
}

// Any language number other than 1 or 2 falls back to German. The result is one of the three
// pointers passed in, not a copy, so callers hand over literals.
const char* ByLanguage(const char* De, const char* En, const char* Fr)
{
    return Language == 1 ? En : Language == 2 ? Fr : De;
}

void SetFontColor(QLabel* L, const QColor& C)
{
    // The palette is copied, changed in one role and set back, so the label keeps its other
    // colours.
    QPalette p = L->palette();
    p.setColor(QPalette::WindowText, C);
    L->setPalette(p);
}

// The events of a status-line label: mouse over, mouse gone, left click.
// Made a child of its label, so it never outlives it.
class TStatusLabelFilter : public QObject {
public:
    using TAction = std::function<void()>;
    // The filter installs itself, and its parent deletes it. A bare new in ConnectStatusHandlers
    // is therefore enough and nobody needs to keep the pointer.
    TStatusLabelFilter(QLabel* Label, TAction Enter, TAction Exit, TAction Click)
        : QObject(Label), FEnter(std::move(Enter)), FExit(std::move(Exit)), FClick(std::move(Click))
    {
        Label->installEventFilter(this);
    }

protected:
    // Only a left release is swallowed. Enter, leave and everything else return false and still
    // reach the label, which its context menu depends on.
    bool eventFilter(QObject*, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::Enter:
            FEnter();
            break;
        case QEvent::Leave:
            FExit();
            break;
        case QEvent::MouseButtonRelease:
            // A release of another button leaves the switch and passes on, so a right click does
            // not run the click action.
            if (static_cast<QMouseEvent*>(Event)->button() != Qt::LeftButton) break;
            FClick();
            return true;
        default:
            break;
        }
        return false;
    }

private:
    TAction FEnter, FExit, FClick;
};

// Which angle button drops the menu down is known only at its press,
// before the menu opens.
class TPressFilter : public QObject {
public:
    TPressFilter(QWidget* Button, std::function<void()> Pressed) : QObject(Button), FPressed(std::move(Pressed))
    {
        Button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // An event filter sees the press before the button does, so the flag is set by the time
        // the button opens its menu. Returning false afterwards lets the button handle the press
        // as usual.
        if (Event->type() == QEvent::MouseButtonPress) FPressed();
        return false;
    }

private:
    std::function<void()> FPressed;
};

} // namespace

// The coordinates arrive as finished text and are shown unchanged; only the zoom is converted
// here. The point Pt then moves the ruler markers.
void TForm1::EditorStatusInfo(TEditor* Sender, const QString& KX, const QString& KY, const QString& DX,
                              const QString& DY, float Zoom, const TPoint& Pt)
{
    L_KX->setText(KX);
    L_KY->setText(KY);
    L_DX->setText(DX);
    L_DY->setText(DY);
    // The label shows the sheet's zoom times 3.33, so a Zoom of 1 reads 3.33 and 2 reads 6.66.
    // L_ZoomfaktorClick divides by the same number, and the two must change together.
    L_Zoomfaktor->setText(QStringLiteral("Zoom:   ") + QLocale().toString(3.33 * Zoom, 'f', 2));
    // This call still works with the old MarkerX and MarkerY, so it has to come before the two
    // assignments below. After them the old position is lost.
    if (MarkersShown) DrawRulerMarkers(true, true);
    MarkerX = Pt.X + 2;
    MarkerY = Pt.Y + 2;
    // The offset of 2 is already included here: a Pt.X of -2 gives MarkerX 0, and no marker is
    // drawn at the new place. Only X decides this.
    if (MarkerX > 0) DrawRulerMarkers(true, true);
}

// ---------------------------------------------------------------- labels

void TForm1::L_RasterMouseEnter() { SetFontColor(L_Raster, Qt::red); }

void TForm1::L_RasterMouseExit() { SetFontColor(L_Raster, Qt::black); }

void TForm1::L_ZoomfaktorMouseEnter() { SetFontColor(L_Zoomfaktor, Qt::red); }

void TForm1::L_ZoomfaktorMouseExit() { SetFontColor(L_Zoomfaktor, Qt::black); }

void TForm1::L_RasterClick()
{
    // popup() returns at once instead of waiting for a choice, so the label turns black as soon as
    // the menu is up.
    Popup_Raster->popup(QCursor::pos());
    SetFontColor(L_Raster, Qt::black);
}

void TForm1::L_ZoomfaktorClick()
{
    TEditor* s = CurrentSheet;
    if (s) {
        TWertEingabeDlg& d = WertEingabeDlg();
        d.MinValue = 0.17;
        d.MaxValue = 33.3;
        // Multiplying by 333 and dividing the rounded result by 100 gives the label's value with
        // at most two decimals: a Zoom of 2 becomes 666, then 6.66.
        d.Edit1->setText(ShortestDecimal(Round(s->Zoom * 333.0) / 100.0));
        d.setWindowTitle(QString::fromUtf8(ByLanguage("Zoomfaktor:", "Zoom factor:", "Facteur de zoom:")));
        if (TDialogService::Execute(d) == mrOk) {
            // This is the way back from shown to stored zoom: an entry of 6.66 sets the sheet to
            // 2. Cancelling skips both the zoom and the rulers.
            s->SetZoom(static_cast<float>(d.Value / 3.33));
            RepaintRulers();
        }
    }
    SetFontColor(L_Zoomfaktor, Qt::black);
}

// ---------------------------------------------------------------- snap switches

void TForm1::SB_RasterfangClick()
{
    // The state lives in GridSnap, not in the button, because a menu item runs this handler too.
    // Any value other than 0 switches to 0, and the icon is then set to match.
    GridSnap = GridSnap ? 0 : 1;
    UpdateGridSnapGlyph();
}

void TForm1::SB_GummibandClick()
{
    // Same pattern as the grid snap: flip the variable first, then let the glyph method read it.
    MoveConnectedEnds = MoveConnectedEnds ? 0 : 1;
    UpdateRubberBandGlyph();
}

void TForm1::SB_AnschlussFangClick()
{
    ConnectionSnap = ConnectionSnap ? 0 : 1;
    UpdateConnectionSnapGlyph();
}

// The picture numbers are positions in ToolPictures: 27 is RASTERFANG and 28 RASTERFANGAUS. at()
// throws on a list that is too short, so LoadToolBitmaps has to run before the glyph methods.
void TForm1::UpdateGridSnapGlyph() { SB_Rasterfang->setIcon(IL_Tools.at(GridSnap ? 27 : 28)); }

// Positions 36 and 37 of ToolPictures are the GUMMI_EIN and GUMMI_AUS pictures.
void TForm1::UpdateRubberBandGlyph() { SB_Gummiband->setIcon(IL_Tools.at(MoveConnectedEnds ? 36 : 37)); }

// Positions 38 and 39 are the ANSCHLUSS_EIN and ANSCHLUSS_AUS pictures.
void TForm1::UpdateConnectionSnapGlyph() { SB_AnschlussFang->setIcon(IL_Tools.at(ConnectionSnap ? 38 : 39)); }

// ---------------------------------------------------------------- angle snap

void TForm1::SB_WinkelfangMouseDown() { PopupForAngleSnap = 1; }

// Both angle buttons work with the one menu, Popup_Winkel. The flag tells its handlers which of
// the two angles is meant, and it keeps its value until the next press.
void TForm1::SB_DrehwinkelfangMouseDown() { PopupForAngleSnap = 0; }

// Runs just before the menu shows and moves the check mark to the entry whose Tag equals the angle
// of the button pressed. The marks are set anew each time because the two angles may differ.
void TForm1::Popup_WinkelPopup()
{
    const int v = PopupForAngleSnap ? AngleSnap : RotateAngleSnap;
    bool matched = false;
    for (QAction* a : Popup_Winkel->actions()) {
        if (a->isSeparator()) continue;
        const bool on = a->property("Tag").toInt() == v;
        a->setChecked(on);
        matched = matched || on;
    }
    // An angle typed by hand, such as 7.5° stored as 75, may match no fixed entry. The entry that
    // opens the input dialog is then the one checked.
    if (!matched) NEditWinkelFang->setChecked(true);
}

// The Tag of the chosen entry is in the same tenths of a degree as the stored angles. An entry
// without a Tag would read as 0, which switches the snap off.
void TForm1::Popup_WinkelfangClick(QObject* Sender)
{
    const int tag = Sender->property("Tag").toInt();
    if (PopupForAngleSnap) {
        AngleSnap = tag;
        UpdateAngleSnapCaption();
    } else {
        RotateAngleSnap = tag;
        UpdateRotationSnapCaption();
    }
}

// The dialog takes whole or broken degrees from 0 to 90, while the variables hold tenths. Values
// are divided by 10 on the way in and multiplied on the way out.
void TForm1::NEditWinkelFangClick()
{
    // The flag is read once, before the dialog runs, so title, start value and result all refer to
    // the same angle.
    const bool angle = PopupForAngleSnap != 0;
    TWertEingabeDlg& d = WertEingabeDlg();
    d.MinValue = 0;
    d.MaxValue = 90;
    d.Edit1->setText(ShortestDecimal((angle ? AngleSnap : RotateAngleSnap) / 10.0));
    const char* title = angle ? ByLanguage("Winkelfang ... °", "Angle snap ... °", "Angle aimanté ... °")
                              : ByLanguage("Drehwinkelfang ... °", "Rotational angle snap ... °",
                                           "Angle de rotation aimanté ... °");
    // The titles contain characters beyond ASCII, such as the degree sign, and are decoded as
    // UTF-8 for that reason.
    d.setWindowTitle(QString::fromUtf8(title));
    if (TDialogService::Execute(d) != mrOk) return;
    if (angle) {
        // Rounding keeps the nearest tenth: 7.46 becomes 75 and shows as 7.5°. An entry of 0.04
        // rounds to 0 and so turns the snap off.
        AngleSnap = Round(d.Value * 10);
        UpdateAngleSnapCaption();
    } else {
        RotateAngleSnap = Round(d.Value * 10);
        UpdateRotationSnapCaption();
    }
}

void TForm1::UpdateAngleSnapCaption()
{
    SB_Winkelfang->setText(AngleCaption(AngleSnap));
    SB_Winkelfang->update();
}

void TForm1::UpdateRotationSnapCaption()
{
    SB_Drehwinkelfang->setText(AngleCaption(RotateAngleSnap));
    SB_Drehwinkelfang->update();
}

// ---------------------------------------------------------------- default line and fill

void TForm1::SB_LineDefaultClick()
{
    // The crosshair would be drawn over the dialog's repaints otherwise.
    const Byte crosshair = CurrentSheet ? CurrentSheet->Crosshair->Enabled : 0;
    if (CurrentSheet) CurrentSheet->Crosshair->Enabled = 0;
    // A new polyline starts out with LineDefaults, so the dialog opens with the present settings.
    // The object only carries values in and out and never joins a sheet.
    TPolyline line;
    line.Points.Add(TFloatPoint(0, 0));
    line.Points.Add(TFloatPoint(100, 0));
    {
        // The inner block destroys the dialog before the window is repainted below.
        TLineDlg d(this);
        d.LoadFromElement(line);
        if (TDialogService::Execute(d) == mrOk) {
            d.SaveToElement(line);
            // The defaults are written only after OK, field by field. A further line property in
            // the dialog needs its own line here, or its setting is lost with the temporary
            // polyline.
            LineDefaults.Breite = line.LineWidth;
            LineDefaults.C1 = line.LineColor;
            LineDefaults.Stil = line.LinePattern;
            LineDefaults.C2 = line.SecondColor;
            LineDefaults.Zweifarbig = line.Zweifarbig;
            LineDefaults.StartStyle = line.StartStyle;
            LineDefaults.EndStyle = line.EndStyle;
            LineDefaults.PfeilGroesse = line.PfeilGroesse;
        }
    }
    // repaint() paints at once rather than queuing an update, so the window is redrawn while the
    // crosshair is still off.
    repaint();
    // The saved value is put back instead of a plain 1, so a crosshair that was off before stays
    // off.
    if (CurrentSheet) CurrentSheet->Crosshair->Enabled = crosshair;
    UpdateLineDefaultGlyph();
}

// Follows the same steps as SB_LineDefaultClick, with a temporary rectangle as the carrier:
// crosshair off, dialog, copy on OK, repaint, crosshair back, new glyph.
void TForm1::SB_FillDefaultClick()
{
    const Byte crosshair = CurrentSheet ? CurrentSheet->Crosshair->Enabled : 0;
    if (CurrentSheet) CurrentSheet->Crosshair->Enabled = 0;
    TRechteck shape;
    {
        TLuFDlg d(this);
        d.LoadFromElement(shape);
        if (TDialogService::Execute(d) == mrOk) {
            d.SaveToElement(shape);
            // On Cancel none of these six lines run, and ShapeDefaults stays as it was.
            ShapeDefaults.LC = shape.LineColor;
            ShapeDefaults.FC = shape.FillColor;
            ShapeDefaults.Breite = shape.LineWidth;
            ShapeDefaults.Stil = shape.FillStyle;
            ShapeDefaults.NoLine = shape.NoLine;
            ShapeDefaults.NoFill = shape.NoFill;
        }
    }
    repaint();
    if (CurrentSheet) CurrentSheet->Crosshair->Enabled = crosshair;
    UpdateFillDefaultGlyph();
}

void TForm1::UpdateLineDefaultGlyph()
{
    const int w = SB_LineDefault->width(), h = SB_LineDefault->height();
    // The image takes the button's size and is replaced only when that size changes. Otherwise the
    // old one is painted over, starting with the background fill.
    if (LineDefaultGlyph.size() != QSize(w, h)) LineDefaultGlyph = QImage(w, h, QImage::Format_RGB32);
    {
        // The canvas has its own block so that it is gone before the image is converted to a
        // pixmap.
        TPainterCanvas c(&LineDefaultGlyph);
        c.Brush.Color = clBtnFace;
        c.FillRect(TRect(0, 0, w, h));
        TPolyline sample;   // takes LineDefaults
        // The two points only give the polyline its ends. The places where it is drawn go to
        // DrawSample separately.
        sample.Points.Add(TFloatPoint(0, 0));
        sample.Points.Add(TFloatPoint(0, 0));
        // Line width and arrow size are forced to 1 so that a thick default still fits the button.
        // The preview therefore shows colours, pattern and ends, but not the width.
        sample.LineWidth = 1;
        sample.PfeilGroesse = 1;
        // The sample runs at half height with 4 pixels free on both sides: on a button of 40 by 20
        // it goes from (4, 10) to (36, 10).
        TLineDlg::DrawSample(c, sample, TPoint(4, h / 2), TPoint(w - 4, h / 2));
    }
    SB_LineDefault->setIconSize(LineDefaultGlyph.size());
    SB_LineDefault->setIcon(QIcon(QPixmap::fromImage(LineDefaultGlyph)));
}

// Unlike the line preview, this one has a fixed size of 21 by 17, whatever the size of the button.
void TForm1::UpdateFillDefaultGlyph()
{
    if (FillDefaultGlyph.size() != QSize(21, 17)) FillDefaultGlyph = QImage(21, 17, QImage::Format_RGB32);
    {
        TPainterCanvas c(&FillDefaultGlyph);
        c.Brush.Color = clBtnFace;
        c.FillRect(TRect(1, 0, 20, 16));
        c.Pen = TPen{};
        c.Pen.Color = ShapeDefaults.LC;
        // The width is fixed as well, so a different ShapeDefaults.Breite does not change the
        // preview.
        c.Pen.Width = 0;
        c.Pen.Style = ShapeDefaults.NoLine ? psClear : psSolid;
        c.Brush = TBrush{};
        c.Brush.Color = ShapeDefaults.FC;
        // NoFill wins over the fill style. Otherwise the stored number is cast straight to a brush
        // style, so the numbering of both has to agree.
        c.Brush.Style = ShapeDefaults.NoFill ? bsClear : static_cast<TBrushStyle>(ShapeDefaults.Stil);
        c.Rectangle(1, 0, 20, 16);
    }
    SB_FillDefault->setIconSize(FillDefaultGlyph.size());
    SB_FillDefault->setIcon(QIcon(QPixmap::fromImage(FillDefaultGlyph)));
}

// To be called once, after the labels, buttons and menus exist. A second call would connect
// everything twice, and a click on a snap switch would then toggle it on and straight back.
void TForm1::ConnectStatusHandlers()
{
    // The labels keep the places the status line gives them: a new text
    // then asks nobody for a new layout, which every mouse move would.
    for (QLabel* l : {L_KX, L_KY, L_DX, L_DY, L_Raster, L_Zoomfaktor, L_Bezeichner, L_Wert, L_Hint1, L_Hint2})
        l->setFixedSize(l->size());
    new TStatusLabelFilter(
        L_Raster, [this] { L_RasterMouseEnter(); }, [this] { L_RasterMouseExit(); }, [this] { L_RasterClick(); });
    new TStatusLabelFilter(
        L_Zoomfaktor, [this] { L_ZoomfaktorMouseEnter(); }, [this] { L_ZoomfaktorMouseExit(); },
        [this] { L_ZoomfaktorClick(); });
    // A right click on either label opens the grid menu, on the zoom label too. The position
    // arrives in label coordinates and has to be mapped to the screen for popup().
    for (QLabel* l : {L_Raster, L_Zoomfaktor}) {
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l, &QWidget::customContextMenuRequested, this,
                [this, l](const QPoint& P) { Popup_Raster->popup(l->mapToGlobal(P)); });
    }
    connect(SB_Rasterfang, &QToolButton::clicked, this, [this] { SB_RasterfangClick(); });
    connect(SB_Gummiband, &QToolButton::clicked, this, [this] { SB_GummibandClick(); });
    connect(SB_AnschlussFang, &QToolButton::clicked, this, [this] { SB_AnschlussFangClick(); });
    // The menu items share the handlers of the buttons, so both ways change the same variable and
    // the same icon.
    connect(Rasterfang1, &QAction::triggered, this, [this] { SB_RasterfangClick(); });
    connect(Gummiband1, &QAction::triggered, this, [this] { SB_GummibandClick(); });
    connect(Anschlussfang1, &QAction::triggered, this, [this] { SB_AnschlussFangClick(); });

    // The order for an angle is press, aboutToShow, triggered: the press sets the flag,
    // Popup_WinkelPopup checks the entry, and the chosen entry writes the angle.
    new TPressFilter(SB_Winkelfang, [this] { SB_WinkelfangMouseDown(); });
    new TPressFilter(SB_Drehwinkelfang, [this] { SB_DrehwinkelfangMouseDown(); });
    connect(Popup_Winkel, &QMenu::aboutToShow, this, [this] { Popup_WinkelPopup(); });
    // Only entries already in the menu are connected here; one added later would do nothing.
    for (QAction* a : Popup_Winkel->actions()) {
        if (a->isSeparator()) continue;
        // triggered carries no sender, so each connection captures its own action and passes it on
        // for its Tag.
        if (a == NEditWinkelFang) connect(a, &QAction::triggered, this, [this] { NEditWinkelFangClick(); });
        else connect(a, &QAction::triggered, this, [this, a] { Popup_WinkelfangClick(a); });
    }

    connect(SB_LineDefault, &QToolButton::clicked, this, [this] { SB_LineDefaultClick(); });
    connect(SB_FillDefault, &QToolButton::clicked, this, [this] { SB_FillDefaultClick(); });
    connect(LinienVoreinstellung1, &QAction::triggered, this, [this] { SB_LineDefaultClick(); });
    connect(FlchenVoreinstellung1, &QAction::triggered, this, [this] { SB_FillDefaultClick(); });
}

} // namespace tavlo
